// SPDX-License-Identifier: BSD-3-Clause
// The lookups over the language table.

#include "testsupport.h"

Q_DECLARE_METATYPE(LanguageType_E)

class tst_Catalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_lan = QCorvessa::self();
        m_indexBefore = typeInfoMap();
    }

    void typeByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<LanguageType_E>("type");
        QTest::newRow("upper-case key") << "TW" << LAN_CHINESE_TRADITIONAL;
        QTest::newRow("lower-case key") << "tw" << LAN_CHINESE_TRADITIONAL;
        QTest::newRow("file suffix is no key") << "zh_TW" << LAN_NONE;
        QTest::newRow("English in capitals") << "EN" << LAN_ENGLISH;
        QTest::newRow("Simplified Chinese") << "cn" << LAN_CHINESE_SIMPLIFIED;
        QTest::newRow("Russian") << "ru" << LAN_RUSSIAN;
        QTest::newRow("Portuguese") << "Pt" << LAN_PORTUGUESE;
        QTest::newRow("leading blank kept") << " en" << LAN_NONE;
        QTest::newRow("empty and no current language") << "" << LAN_NONE;
        QTest::newRow("null and no current language") << QString() << LAN_NONE;
    }

    void typeByKey()
    {
        QFETCH(QString, key);
        QTEST(m_lan->GetCurrentLanType(key), "type");
    }

    void suffixByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("lower-case key") << "cn"
                                        << "zh_CN";
        QTest::newRow("upper-case key") << "CN"
                                        << "zh_CN";
        QTest::newRow("Traditional Chinese") << "TW"
                                             << "zh_TW";
        QTest::newRow("English in capitals") << "EN"
                                             << "en";
        QTest::newRow("Portuguese") << "pt"
                                    << "pt";
        QTest::newRow("Russian") << "ru"
                                 << "ru";
        QTest::newRow("file suffix is no key") << "zh_CN"
                                               << "";
        QTest::newRow("empty has no default") << ""
                                              << "";
        QTest::newRow("null has no default") << QString() << "";
    }

    void suffixByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, suffix);
        const QString found = m_lan->getCurrentSuffixByLan(key);
        QCOMPARE(found, suffix);
        QVERIFY(!found.isNull());
    }

    void displayNameByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty means Simplified Chinese") << ""
                                                        << "简体中文";
        QTest::newRow("null means Simplified Chinese") << QString() << "简体中文";
        QTest::newRow("upper-case key") << "CN"
                                        << "简体中文";
        QTest::newRow("lower-case key") << "cn"
                                        << "简体中文";
        QTest::newRow("Russian in capitals") << "RU"
                                             << "Русский";
        QTest::newRow("Portuguese") << "pt"
                                    << "Português";
        QTest::newRow("English") << "en"
                                 << "English";
        QTest::newRow("untranslated Traditional Chinese") << "tw"
                                                          << "STR_CHINESE_TRADITIONAL";
        QTest::newRow("file suffix is no key") << "zh_CN"
                                               << "";
        QTest::newRow("unknown key") << "de"
                                     << "";
    }

    void displayNameByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        const QString copy = key;
        const QString found = m_lan->getLanByLanShortForm(key);
        QCOMPARE(found, name);
        QVERIFY(!found.isNull());
        QCOMPARE(key.isNull(), copy.isNull());
    }

    void englishNameByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("Simplified Chinese") << int(LAN_CHINESE_SIMPLIFIED) << "Chinese";
        QTest::newRow("English") << int(LAN_ENGLISH) << "English";
        QTest::newRow("Traditional Chinese") << int(LAN_CHINESE_TRADITIONAL) << "Taiwanese";
        QTest::newRow("Russian") << int(LAN_RUSSIAN) << "Russian";
        QTest::newRow("Portuguese") << int(LAN_PORTUGUESE) << "Portuguese";
        QTest::newRow("no language") << int(LAN_NONE) << "";
        QTest::newRow("negative value") << -1 << "";
        QTest::newRow("value past the enumeration") << 42 << "";
    }

    void englishNameByType()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        const QString found = lanByType(m_lan, static_cast<LanguageType_E>(type));
        QCOMPARE(found, name);
        QVERIFY(!found.isNull());
    }

    void englishNameBySuffixInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("base name") << "corvessa_zh_CN"
                                   << "Chinese";
        QTest::newRow("file name") << "corvessa_zh_CN.qm"
                                   << "Chinese";
        QTest::newRow("suffix in other case") << "app_zh_tw.qm"
                                              << "Taiwanese";
        QTest::newRow("English file") << "app_en.qm"
                                      << "English";
        QTest::newRow("all capitals") << "APP_RU.QM"
                                      << "Russian";
        QTest::newRow("country part ignored") << "help_pt_BR.qm"
                                              << "Portuguese";
        QTest::newRow("zh_CN tested before en") << "app_en_zh_CN.qm"
                                                << "Chinese";
        QTest::newRow("pt tested before ru") << "app_ru_pt.qm"
                                             << "Portuguese";
        QTest::newRow("en inside a word") << "legend_ru.qm"
                                          << "English";
        QTest::newRow("Chinese key is no suffix") << "cn"
                                                  << "";
        QTest::newRow("Russian key is its suffix") << "ru"
                                                   << "Russian";
        QTest::newRow("empty text") << ""
                                    << "";
    }

    void englishNameBySuffixInText()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const QString found = m_lan->getStrLanguagesByTsSuffix(text);
        QCOMPARE(found, name);
        QVERIFY(!found.isNull());
    }

    void emptyKeyMeansTheCurrentLanguage()
    {
        m_lan->loadLanguage("CN", fixturePath("no-such-directory"));
        QCOMPARE(m_lan->GetCurrentLanType(""), LAN_CHINESE_SIMPLIFIED);
        QCOMPARE(m_lan->GetCurrentLanType(QString()), LAN_CHINESE_SIMPLIFIED);
        QCOMPARE(m_lan->getCurrentSuffixByLan(""), QStringLiteral(""));
        m_lan->loadLanguage("ru", fixturePath("no-such-directory"));
        QCOMPARE(m_lan->GetCurrentLanType(""), LAN_RUSSIAN);
    }

    void lookupsLeaveTheIndexAlone()
    {
        QCOMPARE(typeInfoMap(), m_indexBefore);
        QCOMPARE(typeInfoMap().keys(), (QList<QString> { "cn", "en", "pt", "ru", "tw" }));
    }

private:
    QCorvessa *m_lan = nullptr;
    QMap<QString, tagLanTypeInfo *> m_indexBefore;
};

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
