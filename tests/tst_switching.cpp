// SPDX-License-Identifier: BSD-3-Clause
// The road of a typical request: ":/qm" holds the built-in catalogue beside a host's
// app_zh_CN.qm, app_en.qm and app_pt.qm; the host loads all, switches, and reads the map.

#include "testsupport.h"

#include <QtCore/QLocale>

using StringMap = QMap<QString, QString>;

// Walks one shared library instance through a host's session: check that switching has no effect
// before loading, load all files, switch back and forth, filter the map, reset. Qt Test runs the
// slots in declaration order and the instance keeps its state between them, so a slot can rely on
// what an earlier one left, such as the filed translators or the current language. The slots read
// results through the getters, the text that answers a lookup, the default locale and the number
// of language changes counted since the last take().
class tst_Switching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, since none can work without
        // the fixture files.
        QVERIFY(registerFixture("worked"));
        // The counter exists before the instance is first requested, so events sent while it is
        // made are counted here and dropped by take(); the next slot then starts from zero.
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        m_events->take();
        // Taken before any switch, because a successful switch replaces the default locale that
        // QLocale() returns.
        m_qtDefaultLocale = QLocale();
    }

    void nothingSwitchesBeforeLoading()
    {
        m_lan->setCurrentEnabledLanList({ "en" });
        m_lan->setCurrentLanguage("en");
        // isNull() is stricter than isEmpty(): it tells "no language set yet" from a current key
        // that is an empty string.
        QVERIFY(m_lan->getCurrentLanguage().isNull());
        QVERIFY(m_lan->getLanguageMap().isEmpty());
        QCOMPARE(QLocale(), m_qtDefaultLocale);
        QCOMPARE(m_events->take(), 0);
        // An empty list means no filter; leaving "en" in place would cut the maps that later slots
        // compare in full.
        m_lan->setCurrentEnabledLanList({});
    }

    void loadAllFilesTheResourceFolder()
    {
        DebugRecorder debug;
        m_lan->loadAllLanguage();

        QCOMPARE(debug.entries.size(), 1);
        // The inner quotes belong to the expected text: QDebug puts them around a QString.
        QCOMPARE(debug.entries.first().text, QStringLiteral("\":/qm\""));
        QVERIFY(!debug.entries.first().hasContext);

        // The order inside "cn" matters as well: Qt asks the translator installed last first, so
        // the second file comes to stand in front of the first after a switch.
        const QMap<QString, QStringList> expected {
            { "cn", { "app_zh_CN.qm", "corvessa_zh_CN.qm" } },
            { "en", { "app_en.qm" } },
            { "pt", { "app_pt.qm" } },
        };
        QCOMPARE(registryFiles(m_lan), expected);
        QVERIFY(allLoaded(m_lan));
        QVERIFY(m_lan->getCurrentLanguage().isNull());
        // Each of the four files was installed and removed again.
        QCOMPARE(m_events->take(), 8);
        // With no translator left installed, the lookup falls through to the source text.
        QCOMPARE(whoAnswers(), QStringLiteral("whoami"));
    }

    void secondLoadAllDoesNothing()
    {
        const QMap<QString, QStringList> before = registryFiles(m_lan);
        DebugRecorder debug;
        m_lan->loadAllLanguage();
        QVERIFY(debug.entries.isEmpty());
        QCOMPARE(registryFiles(m_lan), before);
        QCOMPARE(m_events->take(), 0);
    }

    void switchingPutsTheKeysTranslatorsInFront()
    {
        // One map serves for the whole slot, since the display names stay the same whichever
        // language is current.
        const StringMap map { { "English", "en" }, { "Português", "pt" }, { "简体中文", "cn" } };

        m_lan->setCurrentLanguage("EN");
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(m_lan->getCurrentLanguageShortForm(), QStringLiteral("en"));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QCOMPARE(m_events->take(), 1); // nothing to remove, one installation
        QCOMPARE(whoAnswers(), QStringLiteral("app_en"));
        QCOMPARE(m_lan->getLanguageMap(), map);

        // Qt now consults corvessa_zh_CN.qm, app_zh_CN.qm, app_en.qm in this order.
        m_lan->setCurrentLanguage("cn");
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("cn"));
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        // Two installations and no removal: the "cn" files were not installed yet, and app_en.qm
        // is left where it is.
        QCOMPARE(m_events->take(), 2);
        QCOMPARE(whoAnswers(), QStringLiteral("app_zh_CN"));
        QCOMPARE(QCoreApplication::translate("QObject", "STR_ENGLISH"), QStringLiteral("English"));
        QCOMPARE(QCoreApplication::translate("Demo", "greeting"), QStringLiteral("你好"));
        QCOMPARE(m_lan->getLanguageMap(), map);

        // Back to English: app_en.qm moves in front, the Chinese files stay behind it.
        m_lan->setCurrentLanguage("en");
        // One removal that took app_en.qm out and one installation that put it back in front.
        QCOMPARE(m_events->take(), 2);
        QCOMPARE(whoAnswers(), QStringLiteral("app_en"));
        QCOMPARE(QCoreApplication::translate("Demo", "greeting"), QStringLiteral("Hello"));
        QCOMPARE(QCoreApplication::translate("QObject", "STR_ENGLISH"), QStringLiteral("English"));

        // No Russian file was filed: refused, nothing changes.
        m_lan->setCurrentLanguage("ru");
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        // Zero events show that the refusal comes before any translator is removed.
        QCOMPARE(m_events->take(), 0);
    }

    void refusedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("file suffix, filed as cn") << "zh_CN";
        QTest::newRow("language without files") << "tw";
        // Refused because no file is filed under an empty key here, not because it is empty.
        QTest::newRow("empty key") << "";
        QTest::newRow("blank around the key") << " en";
    }

    void refusedKeys()
    {
        QFETCH(QString, key);
        const QString current = m_lan->getCurrentLanguage();
        // A default-constructed QLocale copies the current default, which makes this a snapshot to
        // compare with after the call.
        const QLocale locale;
        m_lan->setCurrentLanguage(key);
        QCOMPARE(m_lan->getCurrentLanguage(), current);
        QCOMPARE(QLocale(), locale);
        QCOMPARE(m_events->take(), 0);
    }

    // Qt sends one language change per installation and one per removal that removed
    // something: a second switch to the key removes its two translators and installs them
    // again. A switch that installed without removing, or installed twice, counts otherwise
    // (removeTranslator would remove every copy, so only the events tell).
    void repeatedSwitchInstallsEachTranslatorOnce()
    {
        m_lan->setCurrentLanguage("cn");
        // Drops the events of the first switch, whose number depends on whether the "cn" files
        // were already installed.
        m_events->take();
        m_lan->setCurrentLanguage("CN");
        QCOMPARE(translatorMap(m_lan).value("cn").size(), 2);
        // Two removals plus two installations. Installing without removing would give 2, and
        // installing each file twice after the removal would give 6.
        QCOMPARE(m_events->take(), 4);
        QCOMPARE(whoAnswers(), QStringLiteral("app_zh_CN"));
    }

    void enabledListFiltersTheMap_data()
    {
        QTest::addColumn<QList<QString>>("enabled");
        QTest::addColumn<StringMap>("map");
        const StringMap all { { "English", "en" }, { "Português", "pt" }, { "简体中文", "cn" } };
        QTest::newRow("empty list gives all") << QList<QString>() << all;
        QTest::newRow("suffix and key") << QList<QString> { "zh_CN", "en" }
                                        << StringMap { { "English", "en" }, { "简体中文", "cn" } };
        QTest::newRow("letter case ignored")
            << QList<QString> { "ZH_CN" } << StringMap { { "简体中文", "cn" } };
        // The key is searched inside the entry: "French" contains "en" but neither "cn" nor "pt".
        QTest::newRow("key inside a word")
            << QList<QString> { "French" } << StringMap { { "English", "en" } };
        QTest::newRow("no key in the list") << QList<QString> { "de" } << StringMap();
        // A list holding one empty string is not an empty list: it filters, and no key occurs in
        // "", so the map is empty.
        QTest::newRow("empty entry") << QList<QString> { "" } << StringMap();
        // "e" is part of "en", but an entry has to contain the whole key.
        QTest::newRow("key not searched the other way")
            << QList<QString> { "e", "p" } << StringMap();
        QTest::newRow("duplicates")
            << QList<QString> { "pt", "pt", "PT" } << StringMap { { "Português", "pt" } };
    }

    void enabledListFiltersTheMap()
    {
        QFETCH(QList<QString>, enabled);
        m_lan->setCurrentEnabledLanList(enabled);
        QCOMPARE(m_lan->getCurrentEnabledLanList(), enabled);
        QTEST(m_lan->getLanguageMap(), "map");
    }

    void enabledListDoesNotRestrictSwitching()
    {
        m_lan->setCurrentEnabledLanList({ "en" });
        // The filter applies to the map alone. "pt" stays current after this slot, which the next
        // one relies on.
        m_lan->setCurrentLanguage("pt");
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("pt"));
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(whoAnswers(), QStringLiteral("app_pt"));
        QCOMPARE(m_lan->getLanguageMap(), (StringMap { { "English", "en" } }));
    }

    void initLanDropsTheEnabledList()
    {
        m_lan->setCurrentEnabledLanList({ "en", "EN", "" });
        // The list comes back as given, with duplicates, letter case and the empty entry kept.
        QCOMPARE(m_lan->getCurrentEnabledLanList(), (QList<QString> { "en", "EN", "" }));
        m_lan->initLan();
        QVERIFY(m_lan->getCurrentEnabledLanList().isEmpty());
        QCOMPARE(m_lan->getLanguageMap().size(), 3);
        // The reset clears the filter only; the filed languages and the current one survive it.
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("pt"));
    }

    void loadLanguageRecordsItsKeyUnchanged()
    {
        m_lan->loadLanguage("CN", fixturePath("no-such-directory"));
        // loadLanguage() keeps the capitals, whereas setCurrentLanguage() records the lower-case
        // key, as "EN" became "en" earlier.
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("CN"));
        QCOMPARE(m_lan->getCurrentLanguageShortForm(), QStringLiteral("CN"));
        m_lan->setCurrentLanguage("cn");
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("cn"));
        // Everything is filed by now, so this call must leave the current language alone.
        m_lan->loadAllLanguage();
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("cn"));
    }

private:
    // Borrowed from QCorvessa::self() and not deleted here.
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
    QLocale m_qtDefaultLocale;
};

// Creates a QCoreApplication without a GUI before the slots run; installing translators and
// translating need one.
QTEST_GUILESS_MAIN(tst_Switching)
#include "tst_switching.moc"
