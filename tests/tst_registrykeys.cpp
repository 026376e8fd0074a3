// SPDX-License-Identifier: BSD-3-Clause
// Registry keys taken from file names, the locales of the language keys, and the language map
// of registry keys that are no language keys.

#include "testsupport.h"

#include <languagetable_p.h>

#include <QtCore/QLocale>
#include <QtCore/QProcess>

using StringMap = QMap<QString, QString>;

class tst_RegistryKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerFixture("keys"));
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        m_events->take();
        m_lan->loadAllLanguage();
    }

    void invalidFileIsSkipped()
    {
        // Nine files listed, the one that is no translation file loads nothing.
        QCOMPARE(m_events->take(), 2 * 8);
        for (const QStringList &files : registryFiles(m_lan))
            QVERIFY(!files.contains("broken_en.qm"));
    }

    void keyFromFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::newRow("Simplified Chinese") << "corvessa_zh_CN.qm"
                                            << "cn";
        QTest::newRow("Traditional Chinese") << "app_zh_TW.qm"
                                             << "tw";
        QTest::newRow("capitals") << "APP_RU.QM"
                                  << "ru";
        QTest::newRow("base ends at the first dot") << "app_en.beta.qm"
                                                    << "en";
        QTest::newRow("language without country") << "app_pt.qm"
                                                  << "pt";
        QTest::newRow("country part becomes the key") << "help_pt_BR.qm"
                                                      << "br";
        QTest::newRow("no underscore: whole base") << "app.qm"
                                                   << "app";
        QTest::newRow("trailing underscore: empty key") << "app_.qm"
                                                        << "";
    }

    // The library files each under its key, and the rule the translations tool names files by
    // (registryKey() of the library's private header) gives the same key for the name.
    void keyFromFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        const QMap<QString, QStringList> registry = registryFiles(m_lan);
        QVERIFY2(registry.contains(key), qPrintable(key));
        QCOMPARE(registry.value(key), QStringList { file });
        QCOMPARE(corvessa::registryKey(file), key);
    }

    void registryHoldsNothingInstalled()
    {
        QCOMPARE(registryFiles(m_lan).size(), 8);
        QCOMPARE(whoAnswers(), QStringLiteral("whoami"));
    }

    void switchSetsTheLocaleOfTheKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("Traditional Chinese") << "TW"
                                             << "zh_TW"
                                             << "app_zh_TW";
        QTest::newRow("Russian") << "ru"
                                 << "ru_RU"
                                 << "app_ru";
        QTest::newRow("English is American") << "en"
                                             << "en_US"
                                             << "app_en.beta";
        QTest::newRow("Portuguese is Brazilian") << "pt"
                                                 << "pt_BR"
                                                 << "app_pt";
        // The built-in catalogue has no Fixture message: the English file behind it answers.
        QTest::newRow("Simplified Chinese") << "cn"
                                            << "zh_CN"
                                            << "app_pt";
        QTest::newRow("no language key keeps the locale") << "br"
                                                          << "zh_CN"
                                                          << "help_pt_BR";
        QTest::newRow("whole base name keeps the locale") << "APP"
                                                          << "zh_CN"
                                                          << "app";
        QTest::newRow("empty key is a registry key") << ""
                                                     << "zh_CN"
                                                     << "app_";
    }

    void switchSetsTheLocaleOfTheKey()
    {
        QFETCH(QString, key);
        m_lan->setCurrentLanguage(key);
        QCOMPARE(m_lan->getCurrentLanguage(), key.toLower());
        QTEST(QLocale().name(), "locale");
        QTEST(whoAnswers(), "file");
    }

    void earlierLanguagesStayBehind()
    {
        m_lan->setCurrentLanguage("ru");
        m_lan->setCurrentLanguage("en");
        QCOMPARE(whoAnswers(), QStringLiteral("app_en.beta"));
        const QList<QTranslator *> english = translatorMap(m_lan).value("en");
        for (QTranslator *translator : english)
            QVERIFY(QCoreApplication::removeTranslator(translator));
        QCOMPARE(whoAnswers(), QStringLiteral("app_ru"));
        for (QTranslator *translator : english)
            QCoreApplication::installTranslator(translator);
    }

    void mapOfKeysThatAreNoLanguageKeys()
    {
        // "" shows as Simplified Chinese and sorts before "cn", which replaces it; "app" and
        // "br" have no display name, and "br" sorts last.
        const StringMap expected {
            { "", "br" },
            { "English", "en" },
            { "Português", "pt" },
            { "STR_CHINESE_TRADITIONAL", "tw" },
            { "Русский", "ru" },
            { "简体中文", "cn" },
        };
        QCOMPARE(m_lan->getLanguageMap(), expected);
    }

    void enabledTextWithCountryEnablesBothParts()
    {
        m_lan->setCurrentEnabledLanList({ "pt_BR" });
        QCOMPARE(m_lan->getLanguageMap(), (StringMap { { "", "br" }, { "Português", "pt" } }));
        m_lan->setCurrentEnabledLanList({ "" });
        QCOMPARE(m_lan->getLanguageMap(), StringMap());
        m_lan->setCurrentEnabledLanList({});
    }

    // The empty key (app_.qm) shows as Simplified Chinese: with "cn" in the registry that entry
    // is replaced by "cn", which sorts after it; without, it stays. Runs last: it takes "cn"
    // out of the registry.
    void emptyKeyShowsAsSimplifiedChinese()
    {
        QCOMPARE(m_lan->getLanguageMap().value("简体中文"), QStringLiteral("cn"));
        const QList<QTranslator *> chinese = mutableTranslatorMap(m_lan).take("cn");
        QCOMPARE(chinese.size(), 1);
        qDeleteAll(chinese);
        forgetLanguageMap(m_lan);
        m_lan->setCurrentLanguage("en");
        const StringMap map = m_lan->getLanguageMap();
        QVERIFY(map.contains("简体中文"));
        QCOMPARE(map.value("简体中文"), QString(""));
        QCOMPARE(map.value(""), QStringLiteral("br"));
    }

private:
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
};

QTEST_GUILESS_MAIN(tst_RegistryKeys)
#include "tst_registrykeys.moc"
