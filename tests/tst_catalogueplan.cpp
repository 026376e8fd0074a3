// SPDX-License-Identifier: BSD-3-Clause
// Which key each of a host's .ts files gets and under which name it goes into ":/qm", as the
// translations helper (and so corvessa-tscomplete --plan) decides it for real projects' names:
// regional variants, modifiers, sets without English, two territories of one language, and Qt's
// closest catalogue. Every name planned is one the library files under the key planned.

#include "qmbytes.h"
#include "testsupport.h"
#include "tsplan.h"

#include <languagetable_p.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace {

// Feeds lists of .ts file names to plan() and compares the planned lines, each reading "file ->
// key -> catalogue name", with the expected ones. Both sides go through this sort first, so the
// order in which files are planned is not under test. The planned names are then passed to
// corvessa::registryKey(), which ties the planner to the library's own reading of a name. Refusals
// and remarks are checked through the exit code and the text in PlanRun's said. Two tests start
// the corvessa-tscomplete program itself, for real fixture files and for broken sources.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// In the rows a name may carry what the file declares: "app_ru.ts=ru:nl_NL" is app_ru.ts with the
// language ru and the source language nl_NL. A name without '=' declares neither.
class tst_CataloguePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysOfASet_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sourceLanguage");
        QTest::addColumn<QStringList>("expected");
        // Expected wherever no file takes the key en and the source language is left open: the
        // source texts then stand in for English.
        const QString en = QStringLiteral("(source texts) -> en -> app_en.qm");
        // Portugal is given first and still loses, so the order of the arguments does not decide.
        // The file that misses the short key is filed under its full locale, lower-cased and
        // joined with '-': pt_PT becomes pt-pt.
        QTest::newRow("pt: Brazil before Portugal")
            << QStringList { "app_pt_PT.ts", "app_pt_BR.ts" } << QString()
            << QStringList { "app_pt_BR.ts -> pt -> app_pt.qm",
                   "app_pt_PT.ts -> pt-pt -> app_pt-pt.qm", en };
        QTest::newRow("pt: the key's own suffix before its locale")
            << QStringList { "app_pt_BR.ts", "app_pt.ts" } << QString()
            << QStringList { "app_pt.ts -> pt -> app_pt.qm",
                   "app_pt_BR.ts -> pt-br -> app_pt-br.qm", en };
        // The catalogue takes the suffix that belongs to the key, so tw is written app_zh_TW.qm,
        // while a key outside the five is written as it is: app_zh-hk.qm.
        QTest::newRow("tw: Taiwan before Hong Kong, whatever the name order")
            << QStringList { "app_zh_HK.ts", "app_zh_TW.ts" } << QString()
            << QStringList { "app_zh_TW.ts -> tw -> app_zh_TW.qm",
                   "app_zh_HK.ts -> zh-hk -> app_zh-hk.qm", en };
        // Without a Taiwan file, Hong Kong moves up to the short key instead of getting zh-hk as
        // in the row above.
        QTest::newRow("tw: Hong Kong alone is Traditional Chinese")
            << QStringList { "app_zh_HK.ts" } << QString()
            << QStringList { "app_zh_HK.ts -> tw -> app_zh_TW.qm", en };
        QTest::newRow("cn: a plain zh is Simplified, never tw")
            << QStringList { "app_zh.ts", "app_zh_TW.ts" } << QString()
            << QStringList { "app_zh.ts -> cn -> app_zh_CN.qm",
                   "app_zh_TW.ts -> tw -> app_zh_TW.qm", en };
        // A script outranks a bare territory: zh_Hans_SG takes cn and leaves zh_SG with zh-sg.
        // zh_Hant_HK has no rival for tw and takes it.
        QTest::newRow("cn and tw by script")
            << QStringList { "app_zh_Hant_HK.ts", "app_zh_Hans_SG.ts", "app_zh_SG.ts" } << QString()
            << QStringList { "app_zh_Hans_SG.ts -> cn -> app_zh_CN.qm",
                   "app_zh_SG.ts -> zh-sg -> app_zh-sg.qm",
                   "app_zh_Hant_HK.ts -> tw -> app_zh_TW.qm", en };
        QTest::newRow("en: the plain file before en_US")
            << QStringList { "app_en_US.ts", "app_en.ts" } << QString()
            << QStringList { "app_en.ts -> en -> app_en.qm",
                   "app_en_US.ts -> en-us -> app_en-us.qm" };
        // English differs from ru and tw here: a lone British file is not moved up to the short
        // key, so en stays with the source texts.
        QTest::newRow("en: Britain alone leaves English to the source texts")
            << QStringList { "app_en_GB.ts", "app_de.ts" } << QString()
            << QStringList { "app_en_GB.ts -> en-gb -> app_en-gb.qm",
                   "app_de.ts -> de -> app_de.qm", en };
        // The United States file takes en, so no line for the source texts is expected.
        QTest::newRow("en: the United States before Britain")
            << QStringList { "app_en_GB.ts", "app_en_US.ts" } << QString()
            << QStringList { "app_en_US.ts -> en -> app_en.qm",
                   "app_en_GB.ts -> en-gb -> app_en-gb.qm" };
        // With no app_ru.ts and no Russian territory file, one of the others is moved up.
        // Kazakhstan's is expected to win although it is given second; Ukraine's keeps ru-ua.
        QTest::newRow("ru: any territory when the key's own is missing")
            << QStringList { "app_ru_UA.ts", "app_ru_KZ.ts" } << QString()
            << QStringList { "app_ru_KZ.ts -> ru -> app_ru.qm",
                   "app_ru_UA.ts -> ru-ua -> app_ru-ua.qm", en };
        // A lone territory file moves up only for the library's own short keys: de_DE stays de-de
        // and does not become de.
        QTest::newRow("languages beyond the five, with territories")
            << QStringList { "viewer_de_DE.ts", "viewer_fr.ts", "viewer_ja_JP.ts" } << QString()
            << QStringList { "viewer_de_DE.ts -> de-de -> viewer_de-de.qm",
                   "viewer_fr.ts -> fr -> viewer_fr.qm",
                   "viewer_ja_JP.ts -> ja-jp -> viewer_ja-jp.qm",
                   "(source texts) -> en -> viewer_en.qm" };
        // A modifier that names a script becomes the script code and goes before the territory, so
        // sr_RS@latin turns into sr-latn-rs. One that names no script, such as valencia, is kept
        // as it is at the end of the key.
        QTest::newRow("modifiers: scripts and others, in one set")
            << QStringList { "app_sr@latin.ts", "app_sr_RS@latin.ts", "app_uz@Latn.ts",
                   "app_be@cyrillic.ts", "app_ca@valencia.ts", "app_ru.ts" }
            << QString()
            << QStringList { "app_sr@latin.ts -> sr-latn -> app_sr-latn.qm",
                   "app_sr_RS@latin.ts -> sr-latn-rs -> app_sr-latn-rs.qm",
                   "app_uz@Latn.ts -> uz-latn -> app_uz-latn.qm",
                   "app_be@cyrillic.ts -> be-cyrl -> app_be-cyrl.qm",
                   "app_ca@valencia.ts -> ca-valencia -> app_ca-valencia.qm",
                   "app_ru.ts -> ru -> app_ru.qm", en };
        QTest::newRow("source texts in German stand in for German")
            << QStringList { "app_en.ts", "app_fr.ts" } << QStringLiteral("de")
            << QStringList { "app_en.ts -> en -> app_en.qm", "app_fr.ts -> fr -> app_fr.qm",
                   "(source texts) -> de -> app_de.qm" };
        // "help" occurs twice and "app" once, so the catalogues are all named help_, even the one
        // for app_ru.ts. The two Russian files share one key and one catalogue name, which is no
        // clash because their bases differ.
        QTest::newRow("the bases of a call are one set, named by the most common")
            << QStringList { "app_ru.ts", "help_ru.ts", "help_en.ts" } << QString()
            << QStringList { "app_ru.ts -> ru -> help_ru.qm", "help_ru.ts -> ru -> help_ru.qm",
                   "help_en.ts -> en -> help_en.qm" };
        // help_es_ES.ts joins es because another base has the plain Spanish file. app_fr_FR.ts has
        // no plain French file to join and keeps fr-fr.
        QTest::newRow("one language across bases: its plain file and its default locale's")
            << QStringList { "app_es.ts", "help_es_ES.ts", "app_fr_FR.ts" } << QString()
            << QStringList { "app_es.ts -> es -> app_es.qm", "help_es_ES.ts -> es -> app_es.qm",
                   "app_fr_FR.ts -> fr-fr -> app_fr-fr.qm", "(source texts) -> en -> app_en.qm" };
        // The same two locales as in the row before, but in one base, where joining them would put
        // two files of that base under one key.
        QTest::newRow("within a base, a language's plain file and its default locale's are two")
            << QStringList { "app_es.ts", "app_es_ES.ts" } << QString()
            << QStringList { "app_es.ts -> es -> app_es.qm",
                   "app_es_ES.ts -> es-es -> app_es-es.qm", en };
        // Upper-case RU after the '_' is not read as a locale, so "APP_RU" as a whole is the base
        // and the declared language gives the key.
        QTest::newRow("a name that is no locale: what it declares")
            << QStringList { "strings.ts=de", "APP_RU.ts=ru" } << QString()
            << QStringList { "strings.ts -> de -> APP_RU_de.qm", "APP_RU.ts -> ru -> APP_RU_ru.qm",
                   "(source texts) -> en -> APP_RU_en.qm" };
        QTest::newRow("a dot in the base is written '-'")
            << QStringList { "app.v2_ru.ts", "app.v2_de.ts" } << QString()
            << QStringList { "app.v2_ru.ts -> ru -> app-v2_ru.qm",
                   "app.v2_de.ts -> de -> app-v2_de.qm", "(source texts) -> en -> app-v2_en.qm" };
        QTest::newRow("a base with '-' and '+' keeps its name")
            << QStringList { "my-app_ru.ts", "my+app_ru.ts", "my-app_en.ts" } << QString()
            << QStringList { "my-app_ru.ts -> ru -> my-app_ru.qm",
                   "my+app_ru.ts -> ru -> my-app_ru.qm", "my-app_en.ts -> en -> my-app_en.qm" };
        // Only the locale at the end is split off, so the first '_' of my_app_es_419 belongs to
        // the base and the second begins the locale.
        QTest::newRow("an underscore in the base, a three-digit region, three-letter languages")
            << QStringList { "my_app_de.ts", "my_app_es_419.ts", "my_app_fil.ts", "my_app_ast.ts",
                   "my_app_yue.ts" }
            << QString()
            << QStringList { "my_app_de.ts -> de -> my_app_de.qm",
                   "my_app_es_419.ts -> es-419 -> my_app_es-419.qm",
                   "my_app_fil.ts -> fil -> my_app_fil.qm", "my_app_ast.ts -> ast -> my_app_ast.qm",
                   "my_app_yue.ts -> yue -> my_app_yue.qm",
                   "(source texts) -> en -> my_app_en.qm" };
    }

    void keysOfASet()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, sourceLanguage);
        QFETCH(QStringList, expected);
        const PlanRun run = plan(names, sourceLanguage);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(sorted(run.lines), sorted(expected));
        // loadAllLanguage() files every planned name under the planned key.
        for (const QString &line : run.lines) {
            const QStringList parts = line.split(QStringLiteral(" -> "));
            // Must come before at(2) and at(1), which need three parts; QCOMPARE leaves the
            // function on a mismatch.
            QCOMPARE(parts.size(), 3);
            QCOMPARE(corvessa::registryKey(parts.at(2)), parts.at(1));
        }
    }

    // Names as real projects ship them: no base, lower-case territories, a dot before the
    // language, scripts without a base, templates; each read against the call's other names,
    // with the language attribute matching, stale, or missing. A stale attribute loses to the
    // name and is said in one line naming the file.
    void realNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("said"); // a line of the summary, or empty for none
        // With no base in the set the catalogue name is the bare locale, en.qm; with one it is
        // app_en.qm. Rows use whichever fits their files.
        const QString en = QStringLiteral("(source texts) -> en -> en.qm");
        const QString appEn = QStringLiteral("(source texts) -> en -> app_en.qm");
        // Taken alone, nl_BE could be a base "nl" with the language be, all the more as be.ts is
        // in the set. It must read as Dutch of Belgium, with no base.
        QTest::newRow("a locale with no base beside a language of its territory's code")
            << QStringList { "nl_BE.ts", "be.ts" }
            << QStringList { "nl_BE.ts -> nl-be -> nl-be.qm", "be.ts -> be -> be.qm", en }
            << QString();
        QTest::newRow("the same, in lower case")
            << QStringList { "nl_be.ts", "be.ts" }
            << QStringList { "nl_be.ts -> nl-be -> nl-be.qm", "be.ts -> be -> be.qm", en }
            << QString();
        QTest::newRow("a default locale with no base")
            << QStringList { "de_DE.ts=de_DE" }
            << QStringList { "de_DE.ts -> de-de -> de-de.qm", en } << QString();
        // "ar" is both Argentina and Arabic. app_ar.ts shows that "app" is the base, so
        // app_es_ar.ts is Spanish of Argentina and not Arabic under a base "app_es".
        QTest::newRow("a lower-case territory beside the language of its code")
            << QStringList { "app_es_ar.ts", "app_ar.ts" }
            << QStringList { "app_es_ar.ts -> es-ar -> app_es-ar.qm",
                   "app_ar.ts -> ar -> app_ar.qm", appEn }
            << QString();
        // Nothing else in the call shows where the base ends, and nothing is declared. Read as
        // pt_BR, the file then takes the short key pt, as no other Portuguese file is given.
        QTest::newRow("a lower-case territory alone: the locale QLocale has")
            << QStringList { "app_pt_br.ts" }
            << QStringList { "app_pt_br.ts -> pt -> app_pt.qm", appEn } << QString();
        // Here the declared language settles the reading that a lone lower-case name leaves open.
        QTest::newRow("a lower-case territory alone: as declared")
            << QStringList { "app_es_ar.ts=es_AR", "app_en_au.ts=en_AU" }
            << QStringList { "app_es_ar.ts -> es-ar -> app_es-ar.qm",
                   "app_en_au.ts -> en-au -> app_en-au.qm", appEn }
            << QString();
        QTest::newRow("two languages of one made-up territory")
            << QStringList { "ay_WI.ts", "qu_WI.ts" }
            << QStringList { "ay_WI.ts -> ay-wi -> ay-wi.qm", "qu_WI.ts -> qu-wi -> qu-wi.qm", en }
            << QString();
        // The '.' separates base and language here and is not kept: app.ar.ts belongs to the base
        // "app" and is written app_ar.qm. Compare app.v2_ru.ts in keysOfASet_data(), where the dot
        // lies inside the base.
        QTest::newRow("a dot before the language, in the set of app_*.ts")
            << QStringList { "app.ar.ts", "app.nl_BE.ts", "app_de.ts" }
            << QStringList { "app.ar.ts -> ar -> app_ar.qm",
                   "app.nl_BE.ts -> nl-be -> app_nl-be.qm", "app_de.ts -> de -> app_de.qm", appEn }
            << QString();
        QTest::newRow("scripts with no base")
            << QStringList { "zh_Hans.ts", "zh_Hant.ts" }
            << QStringList { "zh_Hans.ts -> cn -> zh_CN.qm", "zh_Hant.ts -> tw -> zh_TW.qm", en }
            << QString();
        QTest::newRow("scripts after a dot, and after a base")
            << QStringList { "app.zh_Hans.ts", "app_zh_Hant.ts" }
            << QStringList { "app.zh_Hans.ts -> cn -> app_zh_CN.qm",
                   "app_zh_Hant.ts -> tw -> app_zh_TW.qm", appEn }
            << QString();
        // A file with no base takes the name of the set's base, so both files end up as
        // app_nb-no.qm. They may share the key because no base and "app" count as different bases.
        QTest::newRow("Norwegian Bokmål, with no base and with a dot")
            << QStringList { "nb_NO.ts", "app.nb_NO.ts" }
            << QStringList { "nb_NO.ts -> nb-no -> app_nb-no.qm",
                   "app.nb_NO.ts -> nb-no -> app_nb-no.qm", appEn }
            << QString();
        QTest::newRow("Norwegian Bokmål after a base")
            << QStringList { "app_nb_NO.ts" }
            << QStringList { "app_nb_NO.ts -> nb-no -> app_nb-no.qm", appEn } << QString();
        QTest::newRow("a region of three digits")
            << QStringList { "ie_001.ts", "app_ie_001.ts" }
            << QStringList { "ie_001.ts -> ie-001 -> app_ie-001.qm",
                   "app_ie_001.ts -> ie-001 -> app_ie-001.qm", appEn }
            << QString();
        QTest::newRow("a script modifier with a territory")
            << QStringList { "be_BY@latin.ts", "app_be_BY@latin.ts" }
            << QStringList { "be_BY@latin.ts -> be-latn-by -> app_be-latn-by.qm",
                   "app_be_BY@latin.ts -> be-latn-by -> app_be-latn-by.qm", appEn }
            << QString();
        // sr_Latn@latin says the same script twice and shrinks to sr-latn. In uz_Cyrl@latin the
        // two differ, so the written script stays and the modifier is kept behind it:
        // uz-cyrl-latin.
        QTest::newRow("a modifier beside a script: the same, and another")
            << QStringList { "app_sr_Latn@latin.ts", "app_uz_Cyrl@latin.ts" }
            << QStringList { "app_sr_Latn@latin.ts -> sr-latn -> app_sr-latn.qm",
                   "app_uz_Cyrl@latin.ts -> uz-cyrl-latin -> app_uz-cyrl-latin.qm", appEn }
            << QString();
        QTest::newRow("British English with no base")
            << QStringList { "en_GB.ts" } << QStringList { "en_GB.ts -> en-gb -> en-gb.qm", en }
            << QString();
        // A template gets no planned line, but the run still succeeds and names the files left out
        // in the summary.
        QTest::newRow("templates name no language")
            << QStringList { "app.ts", "blank.ts", "app_de.ts" }
            << QStringList { "app_de.ts -> de -> app_de.qm", appEn }
            << "left out as templates, naming no language and declaring none: app.ts, blank.ts.";
        QTest::newRow("a stale attribute: the name wins, and is said")
            << QStringList { "app_cs.ts=pt", "app_fr.ts=en_GB", "app_de.ts=de_DE" }
            << QStringList { "app_cs.ts -> cs -> app_cs.qm", "app_fr.ts -> fr -> app_fr.qm",
                   "app_de.ts -> de -> app_de.qm", appEn }
            << "app_cs.ts declares pt but is named for cs, as which it is filed.";
        QTest::newRow("one stray source language changes nothing for the rest")
            << QStringList { "app_de.ts", "app_fr.ts", "app_ru.ts=ru:nl_NL" }
            << QStringList { "app_de.ts -> de -> app_de.qm", "app_fr.ts -> fr -> app_fr.qm",
                   "app_ru.ts -> ru -> app_ru.qm", appEn }
            << QString();
        QTest::newRow("most files' source language is the set's")
            << QStringList { "app_de.ts=de:nl_NL", "app_fr.ts=fr:nl_NL", "app_ru.ts" }
            << QStringList { "app_de.ts -> de -> app_de.qm", "app_fr.ts -> fr -> app_fr.qm",
                   "app_ru.ts -> ru -> app_ru.qm", "(source texts) -> nl-nl -> app_nl-nl.qm" }
            << QString();
        // "qt" does not compete as a base: its files go under the host's names. qt_it.ts adds
        // Italian although the host has no Italian file of its own.
        QTest::newRow("the host's copy of Qt's catalogue answers after its own files")
            << QStringList { "app_es.ts", "qt_es.ts", "qt_it.ts" }
            << QStringList { "app_es.ts -> es -> app_es.qm", "qt_es.ts -> es -> app_es.qm",
                   "qt_it.ts -> it -> app_it.qm", appEn }
            << QString();
    }

    void realNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QFETCH(QString, said);
        const PlanRun run = plan(names);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(sorted(run.lines), sorted(expected));
        // Each line is one the library files under the key planned.
        for (const QString &line : qAsConst(run.lines))
            QCOMPARE(corvessa::registryKey(line.section(QStringLiteral(" -> "), 2)),
                line.section(QStringLiteral(" -> "), 1, 1));
        // An empty expectation does not mean an empty summary, which may hold other remarks; it
        // only rules out a line about a stale attribute. Otherwise the expected text has to be a
        // whole line, since contains() on the split list compares complete entries.
        if (said.isEmpty())
            QVERIFY2(!run.said.contains(QLatin1String(" declares ")), qPrintable(run.said));
        else
            QVERIFY2(run.said.split(QLatin1Char('\n')).contains(said), qPrintable(run.said));
    }

    // A catalogue of dependencies alone (Qt's qt_fr.ts) yields no catalogue that cannot load:
    // its dependencies are found among the files given and Qt's own, and what neither holds is
    // one line of the summary.
    void dependenciesAlone()
    {
        const QString dir = QStringLiteral(BASES_DIR "/");
        QProcess tool;
        // Starts the program itself, as the test needs the contents of real fixture files and Qt's
        // own translations directory.
        tool.start(QStringLiteral(CORVESSA_TSCOMPLETE),
            { QStringLiteral("--plan"), QStringLiteral("--qt-translations"), qtTranslationsPath(),
                dir + QStringLiteral("dict_fr.ts"), dir + QStringLiteral("qt_fr.ts") });
        QVERIFY(tool.waitForFinished());
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY2(said.split(QLatin1Char('\n'))
                     .contains(QStringLiteral(
                         "qt_fr.ts depends on qtnotamodule_fr, which neither the files given nor "
                         "Qt's translations hold.")),
            qPrintable(said));
        // Only dependencies found nowhere may be reported, so qtbase_fr must not appear anywhere
        // in the output.
        QVERIFY2(!said.contains(QLatin1String("qtbase_fr")), qPrintable(said));
    }

    void qtCatalogueOfEachLanguage_data()
    {
        QTest::addColumn<QString>("name");
        // These lines begin with the Qt catalogue chosen for the key instead of a host file, or
        // with "(Qt's source texts)" where none fits.
        QTest::addColumn<QString>("expected");
        QTest::newRow("its own locale") << "app_ru.ts"
                                        << "qtbase_ru.qm -> ru -> app_ru.qm";
        QTest::newRow("the language's file for a territory")
            << "app_de_AT.ts"
            << "qtbase_de.qm -> de-at -> app_de-at.qm";
        // A lone app_pt_PT.ts is filed under pt, and pt_BR is the only Portuguese catalogue the
        // test offers.
        QTest::newRow("Portugal takes Brazil's") << "app_pt_PT.ts"
                                                 << "qtbase_pt_BR.qm -> pt -> app_pt.qm";
        // Both Chinese catalogues are on offer, so this shows the choice follows the script: Hong
        // Kong writes Traditional Chinese, as Taiwan does.
        QTest::newRow("Hong Kong takes Taiwan's, not China's")
            << "app_zh_HK.ts"
            << "qtbase_zh_TW.qm -> tw -> app_zh_TW.qm";
        QTest::newRow("Singapore takes China's") << "app_zh_SG.ts"
                                                 << "qtbase_zh_CN.qm -> cn -> app_zh_CN.qm";
        // The offered sr catalogue is in Cyrillic. A Latin-script host gets Qt's source texts
        // rather than a second alphabet beside its own.
        QTest::newRow("Serbian in Latin takes no Cyrillic")
            << "app_sr@latin.ts"
            << "(Qt's source texts) -> sr-latn -> app_sr-latn.qm";
        QTest::newRow("Serbian in Cyrillic") << "app_sr.ts"
                                             << "qtbase_sr.qm -> sr -> app_sr.qm";
        QTest::newRow("a language Qt has nothing of") << "app_eo.ts"
                                                      << "(Qt's source texts) -> eo -> app_eo.qm";
        QTest::newRow("English, which Qt writes in") << "app_en.ts"
                                                     << "(Qt's source texts) -> en -> app_en.qm";
        QTest::newRow("Qt's old whole catalogue where it has no qtbase one")
            << "app_sv.ts"
            << "qt_sv.qm -> sv -> app_sv.qm";
        QTest::newRow("never Qt's old catalogue of dependencies alone")
            << "app_fi.ts"
            << "(Qt's source texts) -> fi -> app_fi.qm";
    }

    void qtCatalogueOfEachLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Qt's old qt_xx.qm: a whole catalogue of Swedish, one of dependencies alone of Finnish.
        const QMap<QString, QByteArray> old { { "qt_sv.qm", qmbytes::minimal() },
            { "qt_fi.qm",
                qmbytes::file({ qmbytes::block(0x96, qmbytes::record(0x01, "qtbase_fi")) }) } };
        // The locales listed here are those the run finds qtbase catalogues for. "en" is among
        // them, yet English must still answer from Qt's source texts; sv and fi are absent, so
        // that only the old files above could serve them.
        const PlanRun run = plan({ name }, QString(),
            { "de", "pt_BR", "zh_CN", "zh_TW", "ru", "sr", "en", "fr_CA" }, old);
        QCOMPARE(run.exitCode, 0);
        // The run also plans lines for the host's own file, so the expected line is looked for
        // among them and the rest is ignored.
        QVERIFY2(run.lines.contains(expected), qPrintable(run.lines.join(QLatin1Char('\n'))));
    }

    void clashesAreRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        // Pieces of one message, cut where the directory of each file would stand; each begins at
        // the '/' before the file name.
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a modifier and a script") << QStringList {
            "app_sr_Latn.ts", "app_sr@latin.ts"
        } << QStringList { "/app_sr@latin.ts and ", "/app_sr_Latn.ts both read as sr-latn of app" };
        QTest::newRow("one locale after a '_' and after a '.'") << QStringList { "app_de.ts",
            "app.de.ts" } << QStringList { "/app.de.ts and ", "/app_de.ts both read as de of app" };
        QTest::newRow("one locale with no base, in two cases")
            << QStringList { "pt_BR.ts", "pt_br.ts" }
            << QStringList { "/pt_BR.ts and ", "/pt_br.ts both read as pt-br of no base" };
        // Files of different bases may share a key if they are one language. Here the locales cn
        // and zh_CN both lead to the key cn, which counts as two languages and is refused.
        QTest::newRow("two languages under one key, across bases")
            << QStringList { "app_cn.ts", "help_zh_CN.ts" }
            << QStringList { "/app_cn.ts (cn) and ",
                   "/help_zh_CN.ts (zh_CN) are two languages "
                   "under one key, cn" };
    }

    // Refused, both files named.
    void clashesAreRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, said);
        const PlanRun run = plan(names);
        QCOMPARE(run.exitCode, 1);
        // A refusal covers the whole call: no line is planned, not even for a file that clashes
        // with nothing.
        QVERIFY(run.lines.isEmpty());
        QVERIFY2(
            run.said.startsWith(QStringLiteral("corvessa-tscomplete: ")), qPrintable(run.said));
        for (const QString &part : said)
            QVERIFY2(run.said.contains(part), qPrintable(run.said));
    }

    // A source the tool cannot read faithfully fails, naming the file and line, where it would
    // otherwise recurse without bound or lose a text without a word.
    void unreadableSources_data()
    {
        // Raw bytes, because one row is deliberately not valid UTF-8 and would not survive a
        // QString.
        QTest::addColumn<QByteArray>("content");
        // Follows the file's path directly, so it begins with ":1:" where a line is named, or with
        // a space where the whole file is refused.
        QTest::addColumn<QString>("said");
        const QByteArray head = "<TS version=\"2.1\" language=\"ru\"><context><name>a</name>"
                                "<message><source>x</source><translation>";
        const QByteArray tail = "</translation></message></context></TS>\n";
        QTest::newRow("100,000 nested length variants")
            << head + QByteArray("<lengthvariant>").repeated(100000) + "y"
                + QByteArray("</lengthvariant>").repeated(100000) + tail
            << ":1: a length variant inside a length variant";
        QTest::newRow("an external entity")
            << "<!DOCTYPE TS [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + head + "&e;" + tail
            << ":1: declares the external entity e, which is not read";
        // The file is only about 10 KB: 4,096 characters in the entity and 2,000 references of
        // three bytes. Expanded, the text would be 2,000 times 4,096, over 8 million characters,
        // far beyond four times the file's size.
        QTest::newRow("an entity referenced over and over") << "<!DOCTYPE TS [<!ENTITY e \""
                + QByteArray(4096, 'x') + "\">]>" + head + QByteArray("&e;").repeated(2000)
                + tail << ":1: its text expands past four times the file's size";
        // The bytes FF and FE occur nowhere in valid UTF-8, so the reader cannot take them for
        // text.
        QTest::newRow("invalid UTF-8")
            << head + "\xff\xfe" + tail << ":1: Encountered incorrectly encoded content.";
        QTest::newRow("no translation source")
            << QByteArray("<html/>\n") << " is no translation source (.ts)";
    }

    void unreadableSources()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app_ru.ts"));
        QVERIFY(writeFile(path, content));
        QProcess tool;
        tool.start(QStringLiteral(CORVESSA_TSCOMPLETE), { QStringLiteral("--plan"), path });
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        // Compares the complete error output, so the tool must stop at the first problem with a
        // single message and print nothing after it.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()).trimmed(),
            QStringLiteral("corvessa-tscomplete: ") + path + said);
    }

    // What the host gets beyond the five is said once, and nothing when there is nothing.
    void summary()
    {
        // ru_RU and zh_CN take the short keys ru and cn, and English has its own file. No key lies
        // outside the five and nothing is stood in for, so the summary must be empty.
        const PlanRun five = plan({ "app_en.ts", "app_ru_RU.ts", "app_zh_CN.ts" });
        QCOMPARE(five.exitCode, 0);
        QCOMPARE(five.said, QString());
        // Each line has its cause: de_DE and sr@latin give keys outside the five, no English file
        // is given, and of Qt's catalogues only de and ru are offered. de-de is served by de,
        // which leaves sr-latn alone in the last line.
        const PlanRun more
            = plan({ "app_ru.ts", "app_de_DE.ts", "app_sr@latin.ts" }, QString(), { "de", "ru" });
        QCOMPARE(more.said.split(QLatin1Char('\n')),
            QStringList({ "keys outside the library's five, which setCurrentLanguage() switches "
                          "to without a locale and corvessaSetLanguage() with theirs: de-de, "
                          "sr-latn.",
                "the source texts stand in for en.",
                "Qt has no catalogue of its own texts of qtbase for sr-latn, which read as Qt's "
                "source texts there." }));
    }
};

QTEST_GUILESS_MAIN(tst_CataloguePlan)
#include "tst_catalogueplan.moc"
