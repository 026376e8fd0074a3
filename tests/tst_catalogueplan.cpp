// SPDX-License-Identifier: BSD-3-Clause
// Which key each of a host's .ts files gets and under which name it goes into ":/qm", as the
// translations helper (and so corvessa-tscomplete --plan) decides it for real projects' names:
// regional variants, modifiers, sets without English, two territories of one language, and Qt's
// closest catalogue. Every name planned is one the library files under the key planned.

#include "testsupport.h"
#include "tsplan.h"

#include <languagetable_p.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace {

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class tst_CataloguePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysOfASet_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sourceLanguage");
        QTest::addColumn<QStringList>("expected");
        const QString en = QStringLiteral("(source texts) -> en -> app_en.qm");
        QTest::newRow("pt: Brazil before Portugal")
            << QStringList { "app_pt_PT.ts", "app_pt_BR.ts" } << QString()
            << QStringList { "app_pt_BR.ts -> pt -> app_pt.qm",
                   "app_pt_PT.ts -> pt-pt -> app_pt-pt.qm", en };
        QTest::newRow("pt: the key's own suffix before its locale")
            << QStringList { "app_pt_BR.ts", "app_pt.ts" } << QString()
            << QStringList { "app_pt.ts -> pt -> app_pt.qm",
                   "app_pt_BR.ts -> pt-br -> app_pt-br.qm", en };
        QTest::newRow("tw: Taiwan before Hong Kong, whatever the name order")
            << QStringList { "app_zh_HK.ts", "app_zh_TW.ts" } << QString()
            << QStringList { "app_zh_TW.ts -> tw -> app_zh_TW.qm",
                   "app_zh_HK.ts -> zh-hk -> app_zh-hk.qm", en };
        QTest::newRow("tw: Hong Kong alone is Traditional Chinese")
            << QStringList { "app_zh_HK.ts" } << QString()
            << QStringList { "app_zh_HK.ts -> tw -> app_zh_TW.qm", en };
        QTest::newRow("cn: a plain zh is Simplified, never tw")
            << QStringList { "app_zh.ts", "app_zh_TW.ts" } << QString()
            << QStringList { "app_zh.ts -> cn -> app_zh_CN.qm",
                   "app_zh_TW.ts -> tw -> app_zh_TW.qm", en };
        QTest::newRow("cn and tw by script")
            << QStringList { "app_zh_Hant_HK.ts", "app_zh_Hans_SG.ts", "app_zh_SG.ts" } << QString()
            << QStringList { "app_zh_Hans_SG.ts -> cn -> app_zh_CN.qm",
                   "app_zh_SG.ts -> zh-sg -> app_zh-sg.qm",
                   "app_zh_Hant_HK.ts -> tw -> app_zh_TW.qm", en };
        QTest::newRow("en: the plain file before en_US")
            << QStringList { "app_en_US.ts", "app_en.ts" } << QString()
            << QStringList { "app_en.ts -> en -> app_en.qm",
                   "app_en_US.ts -> en-us -> app_en-us.qm" };
        QTest::newRow("en: the United States before Britain")
            << QStringList { "app_en_GB.ts", "app_en_US.ts" } << QString()
            << QStringList { "app_en_US.ts -> en -> app_en.qm",
                   "app_en_GB.ts -> en-gb -> app_en-gb.qm" };
        QTest::newRow("ru: any territory when the key's own is missing")
            << QStringList { "app_ru_UA.ts", "app_ru_KZ.ts" } << QString()
            << QStringList { "app_ru_KZ.ts -> ru -> app_ru.qm",
                   "app_ru_UA.ts -> ru-ua -> app_ru-ua.qm", en };
        QTest::newRow("languages beyond the five, with territories")
            << QStringList { "viewer_de_DE.ts", "viewer_fr.ts", "viewer_ja_JP.ts" } << QString()
            << QStringList { "viewer_de_DE.ts -> de-de -> viewer_de-de.qm",
                   "viewer_fr.ts -> fr -> viewer_fr.qm",
                   "viewer_ja_JP.ts -> ja-jp -> viewer_ja-jp.qm",
                   "(source texts) -> en -> viewer_en.qm" };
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
        QTest::newRow("each set its own")
            << QStringList { "app_ru.ts", "help_ru.ts", "help_en.ts" } << QString()
            << QStringList { "app_ru.ts -> ru -> app_ru.qm", en, "help_ru.ts -> ru -> help_ru.qm",
                   "help_en.ts -> en -> help_en.qm" };
        QTest::newRow("a name ending in no locale is filed as it is named")
            << QStringList { "app.ts", "APP_RU.ts" } << QString()
            << QStringList { "app.ts -> app -> app.qm", "APP_RU.ts -> ru -> APP_RU.qm" };
        QTest::newRow("a dot in the base is written '-'")
            << QStringList { "app.v2_ru.ts", "app.v3_ru.ts" } << QString()
            << QStringList { "app.v2_ru.ts -> ru -> app-v2_ru.qm",
                   "(source texts) -> en -> app-v2_en.qm", "app.v3_ru.ts -> ru -> app-v3_ru.qm",
                   "(source texts) -> en -> app-v3_en.qm" };
        QTest::newRow("a base with '-' and '+' keeps its name")
            << QStringList { "my-app_ru.ts", "my+app_ru.ts", "my-app_en.ts" } << QString()
            << QStringList { "my-app_ru.ts -> ru -> my-app_ru.qm",
                   "my-app_en.ts -> en -> my-app_en.qm", "my+app_ru.ts -> ru -> my+app_ru.qm",
                   "(source texts) -> en -> my+app_en.qm" };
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
            QCOMPARE(parts.size(), 3);
            QCOMPARE(corvessa::registryKey(parts.at(2)), parts.at(1));
        }
    }

    void qtCatalogueOfEachLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("its own locale") << "app_ru.ts"
                                        << "qtbase_ru.qm -> ru -> qtbase_ru.qm";
        QTest::newRow("the language's file for a territory")
            << "app_de_AT.ts"
            << "qtbase_de.qm -> de-at -> qtbase_de-at.qm";
        QTest::newRow("Portugal takes Brazil's") << "app_pt_PT.ts"
                                                 << "qtbase_pt_BR.qm -> pt -> qtbase_pt.qm";
        QTest::newRow("Hong Kong takes Taiwan's, not China's")
            << "app_zh_HK.ts"
            << "qtbase_zh_TW.qm -> tw -> qtbase_zh_TW.qm";
        QTest::newRow("Singapore takes China's") << "app_zh_SG.ts"
                                                 << "qtbase_zh_CN.qm -> cn -> qtbase_zh_CN.qm";
        QTest::newRow("Serbian in Latin takes no Cyrillic")
            << "app_sr@latin.ts"
            << "(source texts) -> sr-latn -> qtbase_sr-latn.qm";
        QTest::newRow("Serbian in Cyrillic") << "app_sr.ts"
                                             << "qtbase_sr.qm -> sr -> qtbase_sr.qm";
        QTest::newRow("a language Qt has nothing of") << "app_eo.ts"
                                                      << "(source texts) -> eo -> qtbase_eo.qm";
        QTest::newRow("English, which Qt writes in") << "app_en_GB.ts"
                                                     << "(source texts) -> en -> qtbase_en.qm";
    }

    void qtCatalogueOfEachLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const PlanRun run = plan(
            { name }, QString(), { "de", "pt_BR", "zh_CN", "zh_TW", "ru", "sr", "en", "fr_CA" });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.lines.contains(expected), qPrintable(run.lines.join(QLatin1Char('\n'))));
    }

    void clashesAreRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a modifier and a script")
            << QStringList { "app_sr_Latn.ts", "app_sr@latin.ts" }
            << QStringList { "/app_sr@latin.ts and ",
                   "/app_sr_Latn.ts would both compile to app_sr-latn.qm" };
        QTest::newRow("a dot and a dash")
            << QStringList { "app.v2_ru.ts", "app-v2_ru.ts" }
            << QStringList { "/app.v2_ru.ts and ",
                   "/app-v2_ru.ts would both compile to app-v2_ru.qm" };
    }

    // Refused, both files named.
    void clashesAreRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, said);
        const PlanRun run = plan(names);
        QCOMPARE(run.exitCode, 1);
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
        QTest::addColumn<QByteArray>("content");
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
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()).trimmed(),
            QStringLiteral("corvessa-tscomplete: ") + path + said);
    }

    // What the host gets beyond the five is said once, and nothing when there is nothing.
    void summary()
    {
        const PlanRun five = plan({ "app_en.ts", "app_ru_RU.ts", "app_zh_CN.ts" });
        QCOMPARE(five.exitCode, 0);
        QCOMPARE(five.said, QString());
        const PlanRun more
            = plan({ "app_ru.ts", "app_de_DE.ts", "app_sr@latin.ts" }, QString(), { "de", "ru" });
        QCOMPARE(more.said,
            QStringLiteral("keys outside the library's five, which setCurrentLanguage() "
                           "switches to without a locale and corvessaSetLanguage() with theirs: "
                           "de-de, sr-latn; the source texts stand in for en (app); Qt has no "
                           "catalogue of its own texts for sr-latn (qtbase), which read as Qt's "
                           "source texts there."));
    }
};

QTEST_GUILESS_MAIN(tst_CataloguePlan)
#include "tst_catalogueplan.moc"
