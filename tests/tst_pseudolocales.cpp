// SPDX-License-Identifier: BSD-3-Clause
// The pseudo-locales of a set built with PSEUDO_LOCALES (fixtures/pseudo): for every message
// at every plural count, qps-ploc leaves no word of the source plain, runs at least 1.3 times
// as long, is bracketed, and keeps every placeholder, mnemonic, tag, entity and line break in
// order, with the spaces around the text; qps-plocm keeps them too, inside a right-to-left
// override, and lays the application out right to left. Neither is taken by loadLanguage("en"),
// nor picked from a user's preferences.

#include "shippedtexts.h"
#include "testsupport.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>

namespace {

// What a program relies on in a text, in order.
QStringList kept(const QString &text)
{
    static const QRegularExpression tokens(QStringLiteral(
        "%L?[0-9]{1,2}|%L?n|%%|<[/A-Za-z][^>]*>|&(?:#x?)?[A-Za-z0-9]+;|&&|\\n|&(?=\\S)"));
    QStringList found;
    for (auto it = tokens.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// The words of a text outside what it keeps.
QStringList words(const QString &text)
{
    QString plain = text;
    plain.replace(QRegularExpression(QStringLiteral("%L?[0-9]{1,2}|%L?n|<[^>]*>|&[#A-Za-z0-9]+;")),
        QStringLiteral(" "));
    QStringList found;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(plain); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

QString spacesBefore(const QString &text)
{
    return text.left(int(
        text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^\\s+"))).size()));
}

QString spacesAfter(const QString &text)
{
    return text.mid(QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))).size());
}

} // namespace

class tst_PseudoLocales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_messages
            = shipped::Catalogue::read(QStringLiteral(PSEUDO_DIR "/editor_de.ts")).messages();
        QVERIFY(m_messages.size() >= 8);
        QCorvessa::self()->loadAllLanguage();
    }

    void inTheMenuWithTheirNames()
    {
        const QMap<QString, QString> menu = corvessaLanguageMenu();
        QCOMPARE(
            menu.value(QStringLiteral("English (pseudo, accented)")), QStringLiteral("qps-ploc"));
        QCOMPARE(menu.value(QStringLiteral("Pseudo right-to-left")), QStringLiteral("qps-plocm"));
        QCOMPARE(corvessaLocale(QStringLiteral("qps-ploc")).name(), QStringLiteral("en_US"));
        // Never a user's language, even an English-speaking user's.
        QCOMPARE(corvessaPreferredLanguage({ "qps-ploc", "qps-plocm", "de" }, { "en-US", "de-DE" }),
            QStringLiteral("de"));
        QCOMPARE(corvessaPreferredLanguage({ "qps-ploc", "qps-plocm" }, { "en-US" }), QString());
    }

    // Their names hold none of the five's suffixes, which loadLanguage() looks for.
    void outOfTheFivesWay()
    {
        for (const QString &file : QDir(QStringLiteral(":/qm")).entryList({ "*qps*" })) {
            const QString tag = file.mid(file.indexOf(QLatin1String("qps")));
            for (const char *suffix : { "zh_CN", "en", "zh_TW", "ru", "pt" })
                QVERIFY2(
                    !tag.contains(QLatin1String(suffix), Qt::CaseInsensitive), qPrintable(file));
        }
        QCOMPARE(QDir(QStringLiteral(":/qm")).entryList({ "*qps*" }).size(), 2);
    }

    void everyMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("accented") << "qps-ploc";
        QTest::newRow("mirrored") << "qps-plocm";
    }

    void everyMessage()
    {
        QFETCH(QString, key);
        QVERIFY(corvessaSetLanguage(key));
        const bool mirrored = key == QLatin1String("qps-plocm");
        int checked = 0;
        for (const shipped::Message &message : qAsConst(m_messages)) {
            for (int n : message.numerus ? QList<int> { 0, 1, 2, 5, 21 } : QList<int> { -1 }) {
                const QString source = shipped::Catalogue::withCount(message.source, n);
                const QString got = QCoreApplication::translate(
                    message.context.toUtf8(), message.source.toUtf8(), message.comment.toUtf8(), n);
                QVERIFY2(got != source, qPrintable(got));
                QCOMPARE(kept(got), kept(source));
                QCOMPARE(spacesBefore(got), spacesBefore(source));
                QCOMPARE(spacesAfter(got), spacesAfter(source));
                const QString core = got.trimmed();
                if (mirrored) {
                    QVERIFY2(core.startsWith(QChar(0x202E)) && core.endsWith(QChar(0x202C)),
                        qPrintable(got));
                } else {
                    QVERIFY2(core.startsWith(QLatin1Char('[')) && core.endsWith(QLatin1Char(']')),
                        qPrintable(got));
                    QVERIFY2(got.size() >= 1.3 * source.size(), qPrintable(got));
                    const QStringList left = words(got);
                    for (const QString &word : words(source))
                        QVERIFY2(
                            !left.contains(word), qPrintable(word + QStringLiteral(": ") + got));
                }
                ++checked;
            }
        }
        QVERIFY(checked >= 12);
    }

    // The mirrored one lays the application out right to left, and a switch away undoes it.
    void mirroredLaysOutRightToLeft()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("qps-plocm")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(corvessaSetLanguage(QStringLiteral("qps-ploc")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(corvessaSetLanguage(QStringLiteral("qps-plocm")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(corvessaSetLanguage(QStringLiteral("de")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // A text never marked for translation is what the pseudo-locale shows as it is.
    void untranslatedStaysPlain()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("qps-ploc")));
        QCOMPARE(QCoreApplication::translate("Editor", "Not in any .ts file"),
            QStringLiteral("Not in any .ts file"));
        QCOMPARE(QCoreApplication::translate("Editor", "&File"), QStringLiteral("[&Ƒîļê one]"));
    }

private:
    QList<shipped::Message> m_messages;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    tst_PseudoLocales test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pseudolocales.moc"
