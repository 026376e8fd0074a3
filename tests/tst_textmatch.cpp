// SPDX-License-Identifier: BSD-3-Clause
// The case-ignoring substring test that matches file names, suffixes and enabled entries must
// answer exactly as QString::indexOf(part, 0, Qt::CaseInsensitive) does, and the key lookup
// exactly as a search for lan.toLower() in the index.

#include "languagetable_p.h"
#include "textmatch_p.h"

#include <qcorvessa.h>

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

class tst_TextMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsQString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        const auto row = [](const char *name, const QString &text, const QString &part) {
            QTest::newRow(name) << text << part;
        };
        row("empty part in empty text", QString(), QStringLiteral(""));
        row("empty part", QStringLiteral("app.qm"), QString());
        row("part longer than text", QStringLiteral("ru"), QStringLiteral("ru.qm"));
        row("upper-case text", QStringLiteral("APP_ZH_CN.QM"), QStringLiteral("zh_CN"));
        row("at the end", QStringLiteral("legend_ru"), QStringLiteral("RU"));
        row("overlapping start", QStringLiteral("zzh_CN"), QStringLiteral("zh_CN"));
        row("no match", QStringLiteral("app_zh_TW.qm"), QStringLiteral("zh_CN"));
        row("long s folds to s", QString::fromUtf8("help_\u017Fv.qm"), QStringLiteral("sv"));
        row("Kelvin sign folds to k", QString::fromUtf8("\u212Ao.qm"), QStringLiteral("ko"));
        row("dotless i does not fold to i", QString::fromUtf8("\u0131t.qm"), QStringLiteral("it"));
        row("dotted capital I does not fold to i", QString::fromUtf8("\u0130t"),
            QStringLiteral("it"));
        row("non-ASCII part", QString::fromUtf8("Русский"), QString::fromUtf8("рус"));
        row("Cyrillic look-alike", QString::fromUtf8("\u0440u"), QStringLiteral("ru"));
        row("surrogate pair", QString::fromUtf8("\U0001D400ru"), QStringLiteral("ru"));
        row("part of seventeen characters", QStringLiteral("a_translation_file_name"),
            QStringLiteral("TRANSLATION_FILE_"));
    }

    void sameAsQString()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QCOMPARE(corvessa::containsIgnoringCase(text, part),
            text.indexOf(part, 0, Qt::CaseInsensitive) != -1);
    }

    // Random short texts over letters that fold in interesting ways.
    void sameAsQStringOnRandomText()
    {
        const QString alphabet = QString::fromUtf8("aAsSkKzZ_\u017F\u212A\u0131\u0130\u00DF\u1E9E");
        QRandomGenerator random(20261222);
        const auto randomText = [&](int maxLength) {
            QString text;
            for (int i = random.bounded(maxLength + 1); i > 0; --i)
                text += alphabet.at(random.bounded(alphabet.size()));
            return text;
        };
        for (int i = 0; i < 100000; ++i) {
            const QString text = randomText(8);
            const QString part = randomText(3);
            if (corvessa::containsIgnoringCase(text, part)
                != (text.indexOf(part, 0, Qt::CaseInsensitive) != -1))
                QFAIL(qPrintable(QStringLiteral("'%1' in '%2'").arg(part, text)));
        }
    }

    // The lookups answer exactly what the row of lan.toLower() answers, for any text: ASCII in
    // any letter case, and the characters whose lower case is ASCII or longer (U+0130 lowers
    // to "i" and a combining dot, U+212A to 'k', U+017F stays), lone surrogates and the rest.
    void keyLookupsMatchToLower()
    {
        QCorvessa *lan = QCorvessa::self();
        QList<QString> keys;
        for (const corvessa::LanguageRow &row : corvessa::languageRows)
            keys.append(corvessa::keyOf(row));
        static const ushort alphabet[] = { 'c', 'n', 'e', 't', 'w', 'r', 'u', 'p', 'C', 'N', 'E',
            'T', 'W', 'R', 'U', 'P', 'k', 'K', 's', 'i', '_', 0x0130, 0x0131, 0x212A, 0x017F,
            0xD800, 0xDC00, 0x00E9, 0xFF43 };
        QRandomGenerator random(20261222);
        for (int round = 0; round < 200000; ++round) {
            QString text;
            for (int i = random.bounded(4); i > 0; --i) {
                text += random.bounded(8) == 0
                    ? QChar(ushort(random.bounded(0x10000)))
                    : QChar(alphabet[random.bounded(int(sizeof alphabet / sizeof *alphabet))]);
            }
            const int row = keys.indexOf(text.toLower());
            QCOMPARE(lan->GetCurrentLanType(text.isEmpty() ? QStringLiteral("x") : text),
                row < 0 ? LAN_NONE : LanguageType_E(row));
            QCOMPARE(lan->getCurrentSuffixByLan(text).isEmpty(), row < 0);
            QCOMPARE(lan->getLanByLanShortForm(text).isEmpty(), row < 0 && !text.isEmpty());
        }
    }

    // The five keys are ASCII letters that no other character lowers to; an index with keys
    // that Unicode reaches from elsewhere shows the lookup still answers as toLower() does.
    void keyLookupFollowsUnicodeLowerCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row"); // -1: none
        QTest::newRow("Kelvin sign") << QStringLiteral("\u212A") << 0;
        QTest::newRow("ASCII capital") << QStringLiteral("K") << 0;
        QTest::newRow("dotted capital I") << QStringLiteral("\u0130") << 1;
        QTest::newRow("long s stays") << QStringLiteral("\u017F") << -1;
        QTest::newRow("mixed") << QStringLiteral("E\u212A") << 2;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << -1;
    }

    void keyLookupFollowsUnicodeLowerCase()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        tagLanTypeInfo rows[3] = { { LAN_ENGLISH, {}, {}, {}, {} }, { LAN_RUSSIAN, {}, {}, {}, {} },
            { LAN_PORTUGUESE, {}, {}, {}, {} } };
        const QMap<QString, tagLanTypeInfo *> index { { QStringLiteral("k"), &rows[0] },
            { QStringLiteral("i\u0307"), &rows[1] }, { QStringLiteral("ek"), &rows[2] } };
        QCOMPARE(corvessa::findByKey(index, text), row < 0 ? nullptr : &rows[row]);
    }
};

QTEST_GUILESS_MAIN(tst_TextMatch)
#include "tst_textmatch.moc"
