// SPDX-License-Identifier: BSD-3-Clause
// The header-only functions that give a host its start-up language: the key of a locale, and
// the first of the user's languages that the host ships. The translations helper's copy of
// the key rule, and its table of keys, suffixes and locales, are held to them and to the
// library.

#include "testsupport.h"

#include <QtCore/QLocale>
#include <QtCore/QProcess>

#include <cstdio>

namespace {

// cmake -P on the helper's rules: RULE for each argument, or the helper's language table.
QStringList helperRule(const QString &rule, const QStringList &names = {})
{
    // The -D definitions have to come before -P, or the script would not see them. The names
    // travel as one CMake list joined by semicolons, so a name cannot hold a semicolon itself.
    QProcess cmake;
    cmake.start(QStringLiteral(CORVESSA_CMAKE_COMMAND),
        { QStringLiteral("-DRULE=") + rule,
            QStringLiteral("-DNAMES=") + names.join(QLatin1Char(';')), QStringLiteral("-P"),
            QStringLiteral(CORVESSA_SOURCE_DIR "/tests/helper_rules.cmake") });
    // A run that does not start, takes too long or ends with an error gives an empty list. Neither
    // caller expects one, so its comparison fails.
    if (!cmake.waitForFinished() || cmake.exitCode() != 0)
        return {};
    // The answer is taken from standard error, where CMake's message() writes by default. Empty
    // lines are dropped, so each element is one line of the answer.
    return QString::fromUtf8(cmake.readAllStandardError())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Checks the key rule from three sides: the header's functions against tables of expected keys,
// those keys against the library's own types, and the CMake helper's output against both. The
// helper runs as a separate cmake process through helperRule(). The test of the system's languages
// starts this same program again with a changed environment, and main() then prints one key
// instead of running the tests.
class tst_LanguageKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyOfLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::newRow("Chinese alone") << "zh"
                                       << "cn";
        QTest::newRow("Chinese of China") << "zh_CN"
                                          << "cn";
        QTest::newRow("Chinese of Singapore") << "zh_SG"
                                              << "cn";
        QTest::newRow("Simplified script") << "zh_Hans"
                                           << "cn";
        // For Chinese the script settles the key before the territory is considered: zh_Hans_HK
        // gives cn although zh_HK gives tw.
        QTest::newRow("script before territory: Simplified in Hong Kong") << "zh_Hans_HK"
                                                                          << "cn";
        QTest::newRow("Chinese of Hong Kong") << "zh_HK"
                                              << "tw";
        QTest::newRow("Chinese of Macau") << "zh_MO"
                                          << "tw";
        QTest::newRow("Chinese of Taiwan") << "zh_TW"
                                           << "tw";
        QTest::newRow("Traditional script") << "zh_Hant"
                                            << "tw";
        QTest::newRow("script before territory: Traditional in China") << "zh_Hant_CN"
                                                                       << "tw";
        QTest::newRow("BCP 47 form") << "zh-Hant-TW"
                                     << "tw";
        QTest::newRow("English alone") << "en"
                                       << "en";
        QTest::newRow("British English") << "en_GB"
                                         << "en";
        QTest::newRow("American English") << "en_US"
                                          << "en";
        QTest::newRow("Russian") << "ru"
                                 << "ru";
        QTest::newRow("Russian of Ukraine") << "ru_UA"
                                            << "ru";
        QTest::newRow("Portuguese alone") << "pt"
                                          << "pt";
        QTest::newRow("Portuguese of Portugal") << "pt_PT"
                                                << "pt";
        QTest::newRow("Brazilian Portuguese") << "pt_BR"
                                              << "pt";
        QTest::newRow("German") << "de_DE"
                                << "";
        QTest::newRow("Japanese") << "ja"
                                  << "";
        QTest::newRow("Serbian in Latin") << "sr_Latn"
                                          << "";
        QTest::newRow("the C locale") << "C"
                                      << "";
    }

    void keyOfLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        const QString found = corvessaLanguageKey(QLocale(locale));
        QCOMPARE(found, key);
        // QCOMPARE takes a null and an empty string as equal, so this line alone shows that a
        // locale without a key gives a string that is empty but not null.
        QVERIFY(!found.isNull());
        // Every key it gives is one of the library's.
        QCOMPARE(QCorvessa::self()->GetCurrentLanType(key) != LAN_NONE, !key.isEmpty());
        // The translations helper files a .ts file named for the locale under the same key.
        QCOMPARE(helperRule(QStringLiteral("locale_key"), { locale }),
            QStringList(locale + QStringLiteral(" -> [") + key + QLatin1Char(']')));
    }

    void preferredLanguage_data()
    {
        QTest::addColumn<QList<QString>>("shipped");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("key");
        const QStringList hongKong { "zh-HK", "zh-Hant-HK", "en", "en-US" };
        // Both zh-HK and zh-Hant-HK give tw, which this host lacks, so the search goes on to en.
        QTest::newRow("first the host ships") << QList<QString> { "en", "ru" } << hongKong << "en";
        QTest::newRow("Traditional Chinese first")
            << QList<QString> { "tw", "en" } << hongKong << "tw";
        QTest::newRow("script before territory")
            << QList<QString> { "tw", "cn" } << QStringList { "zh-Hans-HK" } << "cn";
        QTest::newRow("the user's order, not the host's")
            << QList<QString> { "en", "ru" } << QStringList { "ru-RU", "en-US" } << "ru";
        QTest::newRow("any Portuguese")
            << QList<QString> { "en", "pt" } << QStringList { "pt-PT" } << "pt";
        // Letter case is ignored in the match, and the result is the host's own spelling, EN,
        // rather than the key en.
        QTest::newRow("as the host writes it")
            << QList<QString> { "EN" } << QStringList { "en-GB" } << "EN";
        QTest::newRow("none the host ships")
            << QList<QString> { "en" } << QStringList { "de-DE", "de" } << "";
        QTest::newRow("no language of the five")
            << QList<QString> { "en" } << QStringList { "C" } << "";
        QTest::newRow("nothing shipped") << QList<QString>() << hongKong << "";
    }

    void preferredLanguage()
    {
        QFETCH(QList<QString>, shipped);
        QFETCH(QStringList, uiLanguages);
        QTEST(corvessaPreferredLanguage(shipped, uiLanguages), "key");
    }

    // By default it asks QLocale::system(), which reads the environment once per process.
    void preferredLanguageOfTheSystem()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The first entry gives tw, which main() does not offer in the child, so pt_BR decides and
        // pt is printed.
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_HK:pt_BR:en"));
        // This variable sends the child into the printing branch of main(). Without it the child
        // would run these tests, reach this one and start a child in turn.
        environment.insert(QStringLiteral("CORVESSA_PRINT_PREFERRED"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.readAllStandardOutput(), QByteArray("pt\n"));
    }

    // The helper's keys, suffixes and the locale each key sets are the library's.
    void helperTableIsTheLibrarys()
    {
        QVERIFY(registerFixture("keys")); // a file of each language
        QCorvessa *lan = QCorvessa::self();
        lan->loadAllLanguage();
        const QStringList rows = helperRule(QStringLiteral("languages"));
        // LAN_NONE serves as the number of languages, which holds as long as it directly follows
        // them in an enum counted from 0.
        QCOMPARE(rows.size(), int(LAN_NONE));
        QStringList keys;
        for (const QString &row : rows) {
            const QStringList columns = row.split(QLatin1Char(' '));
            QCOMPARE(columns.size(), 3);
            keys.append(columns.at(0));
            QCOMPARE(lan->getCurrentSuffixByLan(columns.at(0)), columns.at(1));
            lan->setCurrentLanguage(columns.at(0));
            QCOMPARE(lan->getCurrentLanguage(), columns.at(0));
            // A QLocale built without arguments is the process's default locale, so this checks
            // that setCurrentLanguage() has changed it to the one in the helper's third column.
            QCOMPARE(QLocale().name(), columns.at(2));
        }
        // In the order the library tests suffixes: the order of its index.
        QCOMPARE(QList<QString>(keys.begin(), keys.end()), typeInfoMap().keys());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // This branch comes before qExec(), whose report would otherwise mix with the single line that
    // the parent compares byte for byte.
    if (qEnvironmentVariableIsSet("CORVESSA_PRINT_PREFERRED")) {
        std::printf("%s\n", qPrintable(corvessaPreferredLanguage({ "en", "pt", "ru" })));
        return 0;
    }
    tst_LanguageKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languagekey.moc"
