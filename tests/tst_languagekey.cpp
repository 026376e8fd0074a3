// SPDX-License-Identifier: BSD-3-Clause
// The header-only functions that give a host its start-up language: the key of a locale, and
// the first of the user's languages that the host ships. The translations helper's copy of
// the key rule, and its table of keys, suffixes and locales, are held to them and to the
// library.

#include "testsupport.h"
#include "tsplan.h"

#include <languagetable_p.h>

#include <QtCore/QLocale>
#include <QtCore/QProcess>

#include <cstdio>

namespace {

// The translations tool's plan of .ts files with these names: one "FILE -> KEY -> RESOURCE.qm"
// line a catalogue, or none when the plan fails.
QStringList planOf(const QStringList &names)
{
    // A failed plan becomes an empty list, so callers read it with value(0) or contains() and see
    // the failure as a missing line. The exit code itself is lost here.
    const PlanRun run = plan(names);
    return run.exitCode == 0 ? run.lines : QStringList();
}

} // namespace

// Rows of locales and keys are run through the header's functions, and the results are compared
// with the library singleton and with the translations tool run on made-up file names. The
// executable also has a second role: preferredLanguageOfTheSystem() starts it again as a child,
// and main() then prints one key instead of running the tests. QtTest runs the slots in
// declaration order, each x_data() filling the table for x().
class tst_LanguageKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The locale column is passed through QLocale, so a row tests how Qt resolves the text as well
    // as the key rule. For zh_HK, which names no script, Qt supplies Traditional, hence tw.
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
        // With the two parts in conflict, the script decides: Hans gives cn although Hong Kong
        // alone gives tw. The zh_Hant_CN row is the mirror case.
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
        // From here on the expected key is empty: these locales belong to none of the five
        // languages, and the function must not fall back to one of them.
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
        // QCOMPARE treats a null and an empty QString as equal, so this separate check is what
        // requires the "no key" answer to be empty but not null.
        QVERIFY(!found.isNull());
        // Every key it gives is one of the library's.
        QCOMPARE(QCorvessa::self()->GetCurrentLanType(key) != LAN_NONE, !key.isEmpty());
        // The translations tool files a .ts file named for the locale, the only one of its
        // language, under the same key; but for English, whose key the source texts hold unless
        // a file is of English or of the United States.
        const bool britain = key == QLatin1String("en") && locale.contains(QLatin1String("GB"));
        if (!key.isEmpty() && !britain) {
            // For zh_Hant_CN the name is app_zh_Hant_CN.ts, and the planned line has to begin
            // "app_zh_Hant_CN.ts -> tw -> ". Only the prefix is compared, which leaves the
            // resource name to toolNamesAreTheLibrarys().
            const QString name = QStringLiteral("app_%1.ts").arg(locale);
            // value(0) gives an empty string for an empty plan, so the check below fails with a
            // message where at(0) would assert.
            const QString line = planOf({ name }).value(0);
            QVERIFY2(line.startsWith(name + QStringLiteral(" -> ") + key + QStringLiteral(" -> ")),
                qPrintable(line));
        }
    }

    // The uiLanguages column is in the user's order of preference, best first, as
    // QLocale::uiLanguages() gives it. An empty expected key means that nothing shipped suits any
    // entry.
    void preferredLanguage_data()
    {
        QTest::addColumn<QList<QString>>("shipped");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("key");
        const QStringList hongKong { "zh-HK", "zh-Hant-HK", "en", "en-US" };
        // Neither Chinese entry has a shipped match, so the search goes on to the third entry,
        // "en".
        QTest::newRow("first the host ships") << QList<QString> { "en", "ru" } << hongKong << "en";
        QTest::newRow("Traditional Chinese first")
            << QList<QString> { "tw", "en" } << hongKong << "tw";
        QTest::newRow("script before territory")
            << QList<QString> { "tw", "cn" } << QStringList { "zh-Hans-HK" } << "cn";
        QTest::newRow("the user's order, not the host's")
            << QList<QString> { "en", "ru" } << QStringList { "ru-RU", "en-US" } << "ru";
        QTest::newRow("any Portuguese")
            << QList<QString> { "en", "pt" } << QStringList { "pt-PT" } << "pt";
        // Matching ignores letter case, but the answer keeps the spelling in the host's list: "EN"
        // comes back, not "en".
        QTest::newRow("as the host writes it")
            << QList<QString> { "EN" } << QStringList { "en-GB" } << "EN";
        QTest::newRow("none the host ships")
            << QList<QString> { "en" } << QStringList { "de-DE", "de" } << "";
        QTest::newRow("no language of the five")
            << QList<QString> { "en" } << QStringList { "C" } << "";
        QTest::newRow("nothing shipped") << QList<QString>() << hongKong << "";
        // Every key a host ships, beyond the five.
        const QList<QString> viewer { "cn", "tw", "zh-hk", "pt", "pt-pt", "ru", "de-de", "fr",
            "sr-latn", "en" };
        // Here pt stands for Brazilian Portuguese, so it wins for pt-BR even though pt-pt is
        // shipped too.
        QTest::newRow("pt-BR: the five's Portuguese") << viewer << QStringList { "pt-BR" } << "pt";
        QTest::newRow("pt-PT: its own key") << viewer << QStringList { "pt-PT" } << "pt-pt";
        QTest::newRow("pt-PT without its own key")
            << QList<QString> { "en", "pt" } << QStringList { "pt-PT" } << "pt";
        QTest::newRow("de-AT: the same language and script")
            << viewer << QStringList { "de-AT" } << "de-de";
        QTest::newRow("fr-CA") << viewer << QStringList { "fr-CA" } << "fr";
        QTest::newRow("zh-HK: its own key") << viewer << QStringList { "zh-HK" } << "zh-hk";
        QTest::newRow("zh-HK without its own key: the same script")
            << QList<QString> { "cn", "tw" } << QStringList { "zh-HK" } << "tw";
        QTest::newRow("zh-Hant-TW") << viewer << QStringList { "zh-Hant-TW" } << "tw";
        QTest::newRow("zh-Hans-HK is Simplified") << viewer << QStringList { "zh-Hans-HK" } << "cn";
        // The second preference, "en", is shipped exactly, yet Simplified Chinese wins: a looser
        // match for zh-TW outranks an exact match for a later entry.
        QTest::newRow("a preference is exhausted before the next: any of its language")
            << QList<QString> { "en", "cn" } << QStringList { "zh-TW", "en" } << "cn";
        QTest::newRow("no Japanese: the next preference")
            << viewer << QStringList { "ja-JP", "fr-CA" } << "fr";
        QTest::newRow("Serbian in Latin") << viewer << QStringList { "sr-Latn-RS" } << "sr-latn";
        // sr-RS means Cyrillic by default, so sr-latn matches in language only. That is still
        // enough to beat the exact "en" that follows.
        QTest::newRow("Serbian in Cyrillic takes the Latin key of the language")
            << viewer << QStringList { "sr-RS", "en" } << "sr-latn";
        QTest::newRow("en-AU: British English, through en-001")
            << QList<QString> { "en", "en-gb" } << QStringList { "en-AU" } << "en-gb";
        QTest::newRow("en-AU with English from the source texts alone")
            << QList<QString> { "de-de", "en" } << QStringList { "en-AU" } << "en";
        // The user's region against what is shipped, by CLDR's parent locales.
        QTest::newRow("sr-RS: the exact tag, a Latin file so named")
            << QList<QString> { "sr-cyrl", "sr-rs" } << QStringList { "sr-RS" } << "sr-rs";
        // The expected fr-fr sits in the middle of the list, so neither taking the first entry nor
        // taking the last would pass.
        QTest::newRow("fr-CA: the language's default locale before a sibling territory")
            << QList<QString> { "fr-be", "fr-fr", "fr-lu" } << QStringList { "fr-CA" } << "fr-fr";
        // Among equal siblings the host's order decides: fr-lu is listed first, while alphabetical
        // order would give fr-be.
        QTest::newRow("fr-CA: any territory where the default is not shipped")
            << QList<QString> { "fr-lu", "fr-be" } << QStringList { "fr-CA" } << "fr-lu";
        // es-es is listed first and is the language's default locale, but es-ar shares the parent
        // es-419 with es-CL and so is closer.
        QTest::newRow("es-CL: through es-419, whose child es-AR is shipped")
            << QList<QString> { "es-es", "es-ar" } << QStringList { "es-CL" } << "es-ar";
        QTest::newRow("es-CL: es-419 itself first")
            << QList<QString> { "es-ar", "es-419", "es-es" } << QStringList { "es-CL" } << "es-419";
        QTest::newRow("es-CL: the language's own before its default locale")
            << QList<QString> { "es-es", "es" } << QStringList { "es-CL" } << "es";
        // pt-AO has pt-PT as its CLDR parent, so pt-pt is preferred to the plain pt, which is
        // Brazilian.
        QTest::newRow("pt-AO: through pt-PT")
            << QList<QString> { "pt", "pt-pt" } << QStringList { "pt-AO" } << "pt-pt";
        QTest::newRow("zh-Hant-MO: through zh-Hant-HK")
            << QList<QString> { "tw", "zh-hk" } << QStringList { "zh-Hant-MO" } << "zh-hk";
        QTest::newRow("de-AT: German of Germany")
            << QList<QString> { "fr-fr", "de-de" } << QStringList { "de-AT" } << "de-de";
        QTest::newRow("exact before the five")
            << QList<QString> { "en", "en-gb" } << QStringList { "en-GB" } << "en-gb";
    }

    // The locale of each key: the five's as a switch sets them, any other from its tag, with
    // the script read in any letter case.
    void localeOfKey_data()
    {
        // QLocale::name() holds language and territory but no script: sr-latn and sr both read
        // sr_RS. Only the script column tells them apart.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QLocale::Script>("script");
        QTest::addColumn<QString>("name");
        QTest::newRow("cn") << "cn" << QLocale::Chinese << QLocale::SimplifiedHanScript << "zh_CN";
        QTest::newRow("TW") << "TW" << QLocale::Chinese << QLocale::TraditionalHanScript << "zh_TW";
        QTest::newRow("en") << "en" << QLocale::English << QLocale::LatinScript << "en_US";
        QTest::newRow("ru") << "ru" << QLocale::Russian << QLocale::CyrillicScript << "ru_RU";
        QTest::newRow("pt") << "pt" << QLocale::Portuguese << QLocale::LatinScript << "pt_BR";
        QTest::newRow("de-de") << "de-de" << QLocale::German << QLocale::LatinScript << "de_DE";
        QTest::newRow("pt-pt") << "pt-pt" << QLocale::Portuguese << QLocale::LatinScript << "pt_PT";
        QTest::newRow("zh-hk") << "zh-hk" << QLocale::Chinese << QLocale::TraditionalHanScript
                               << "zh_HK";
        QTest::newRow("sr-latn is Latin, unlike QLocale(\"sr-latn\")")
            << "sr-latn" << QLocale::Serbian << QLocale::LatinScript << "sr_RS";
        QTest::newRow("sr-latn-rs")
            << "sr-latn-rs" << QLocale::Serbian << QLocale::LatinScript << "sr_RS";
        QTest::newRow("sr is Cyrillic")
            << "sr" << QLocale::Serbian << QLocale::CyrillicScript << "sr_RS";
        QTest::newRow("ca-valencia: the modifier left out")
            << "ca-valencia" << QLocale::Catalan << QLocale::LatinScript << "ca_ES";
        QTest::newRow("underscores as in a file name")
            << "de_AT" << QLocale::German << QLocale::LatinScript << "de_AT";
        QTest::newRow("fr") << "fr" << QLocale::French << QLocale::LatinScript << "fr_FR";
        // Three letters have the form of a language code, but "app" names no language, so the C
        // locale is expected.
        QTest::newRow("no language: app") << "app" << QLocale::C << QLocale::AnyScript << "C";
        QTest::newRow("no language: empty") << "" << QLocale::C << QLocale::AnyScript << "C";
        // The first part must be the language; the "de" after the digits is not picked up.
        QTest::newRow("no language: digits") << "12-de" << QLocale::C << QLocale::AnyScript << "C";
    }

    void localeOfKey()
    {
        QFETCH(QString, key);
        const QLocale locale = corvessaLocale(key);
        QTEST(locale.language(), "language");
        QTEST(locale.script(), "script");
        QTEST(locale.name(), "name");
    }

    void preferredLanguage()
    {
        // QFETCH needs the exact type given to addColumn(), and in Qt 5 QList<QString> and
        // QStringList are two different metatypes.
        QFETCH(QList<QString>, shipped);
        QFETCH(QStringList, uiLanguages);
        QTEST(corvessaPreferredLanguage(shipped, uiLanguages), "key");
    }

    // By default it asks QLocale::system(), which reads the environment once per process.
    void preferredLanguageOfTheSystem()
    {
        QProcess child;
        // setProcessEnvironment() replaces the whole environment, so the child starts from a copy
        // of this process's and gets two variables more.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE is a colon-separated list, best first. The child ships en, pt and ru: zh_HK
        // matches none, pt_BR gives pt, and en is not reached.
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_HK:pt_BR:en"));
        environment.insert(QStringLiteral("CORVESSA_PRINT_PREFERRED"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished());
        // The comparison is byte for byte, so the child may write nothing to standard output but
        // the key and its newline.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("pt\n"));
    }

    // The translations tool names each of the five languages' files with the library's
    // suffix, and the library files that name under the key the tool gives.
    void toolNamesAreTheLibrarys()
    {
        QVERIFY(registerFixture("keys")); // a file of each language
        QCorvessa *lan = QCorvessa::self();
        const QList<QString> keys = typeInfoMap().keys();
        // Ties the table to the enum: the number of keys must equal the numeric value of LAN_NONE.
        QCOMPARE(keys.size(), int(LAN_NONE));
        QStringList names;
        for (const QString &key : keys)
            names.append(QStringLiteral("app_%1.ts").arg(lan->getCurrentSuffixByLan(key)));
        // All names go into one plan here, whereas keyOfLocale() plans each file alone.
        const QStringList plan = planOf(names);
        lan->loadAllLanguage();
        for (const QString &key : keys) {
            // corvessaLocale() of a five key is the locale the library's switch sets.
            lan->setCurrentLanguage(key);
            // Checked before the locale, so that a switch that did not take is not mistaken for a
            // wrong locale.
            QCOMPARE(lan->getCurrentLanguage(), key);
            QCOMPARE(QLocale(), corvessaLocale(key));
        }
        for (const QString &key : keys) {
            const QString suffix = lan->getCurrentSuffixByLan(key);
            // contains() wants the whole line, resource name included. The two-argument arg()
            // fills both places of %1 with the suffix and %2 with the key.
            QVERIFY2(plan.contains(QStringLiteral("app_%1.ts -> %2 -> app_%1.qm").arg(suffix, key)),
                qPrintable(plan.join(QLatin1Char('\n'))));
            // The reverse direction: from the .qm file name, the library must arrive at the same
            // key.
            QCOMPARE(corvessa::registryKey(QStringLiteral("app_%1.qm").arg(suffix)), key);
        }
    }
};

// Written out instead of QTEST_GUILESS_MAIN because the child's role has to be settled before
// QtTest starts and prints its own output.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("CORVESSA_PRINT_PREFERRED")) {
        // The second argument is left out on purpose, so the default, the system's languages, is
        // what gets tested.
        std::printf("%s\n", qPrintable(corvessaPreferredLanguage({ "en", "pt", "ru" })));
        return 0;
    }
    tst_LanguageKey test;
    // qExec() returns the number of failed tests, so any failure makes the exit code non-zero.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languagekey.moc"
