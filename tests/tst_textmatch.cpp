// SPDX-License-Identifier: BSD-3-Clause
// The case-ignoring substring test that matches file names, suffixes and enabled entries must
// answer exactly as QString::indexOf(part, 0, Qt::CaseInsensitive) does.

#include "textmatch.h"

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
};

QTEST_APPLESS_MAIN(tst_TextMatch)
#include "tst_textmatch.moc"
