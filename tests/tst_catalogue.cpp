// SPDX-License-Identifier: BSD-3-Clause
// The lookups over the language table.

#include "languagetable_p.h"
#include "testsupport.h"

// Checks a language singleton's lookups by key, by type and by file name against tables of
// expected answers, then checks the index behind them against the language table. Each _data()
// slot fills the rows its namesake fetches, and the slots share the singleton and a snapshot of
// the index taken at the start. Qt Test runs slots in declaration order, and the code relies on
// it: the rows for "no current language" must run before emptyKeyMeansTheCurrentLanguage(), which
// loads languages and leaves Russian current. The index comparison comes last, so that it covers
// the lookups and loads before it.
Q_DECLARE_METATYPE(LanguageType_E)

class tst_Catalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_lan = QCorvessa::self();
        // The map is copied, but its values are pointers, so the later comparison covers the keys
        // and the records' addresses, not the records' contents.
        m_indexBefore = typeInfoMap();
    }

    // The three key lookups on one key: its type (an empty key stands for the current
    // language, none yet), its file suffix (no default) and its display name (an empty key
    // stands for Simplified Chinese).
    void keyLookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<LanguageType_E>("type");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower-case key") << "cn" << LAN_CHINESE_SIMPLIFIED << "zh_CN"
                                        << "简体中文";
        QTest::newRow("upper-case key") << "CN" << LAN_CHINESE_SIMPLIFIED << "zh_CN"
                                        << "简体中文";
        QTest::newRow("Traditional Chinese in capitals")
            << "TW" << LAN_CHINESE_TRADITIONAL << "zh_TW"
            << "STR_CHINESE_TRADITIONAL";
        QTest::newRow("Traditional Chinese") << "tw" << LAN_CHINESE_TRADITIONAL << "zh_TW"
                                             << "STR_CHINESE_TRADITIONAL";
        QTest::newRow("English in capitals") << "EN" << LAN_ENGLISH << "en"
                                             << "English";
        QTest::newRow("Russian in capitals") << "RU" << LAN_RUSSIAN << "ru"
                                             << "Русский";
        QTest::newRow("Russian") << "ru" << LAN_RUSSIAN << "ru"
                                 << "Русский";
        QTest::newRow("Portuguese in mixed case") << "Pt" << LAN_PORTUGUESE << "pt"
                                                  << "Português";
        // A key has to match as a whole: zh_CN is the suffix found under cn, yet finds nothing
        // when used as a key itself.
        QTest::newRow("file suffix is no key") << "zh_CN" << LAN_NONE << ""
                                               << "";
        QTest::newRow("file suffix of Traditional Chinese") << "zh_TW" << LAN_NONE << ""
                                                            << "";
        QTest::newRow("unknown key") << "de" << LAN_NONE << ""
                                     << "";
        QTest::newRow("leading blank kept") << " en" << LAN_NONE << ""
                                            << "";
        // Empty and null keys must answer alike. The type is LAN_NONE only while no language has
        // been loaded; the display name falls back to Simplified Chinese all the same.
        QTest::newRow("empty, no current language") << "" << LAN_NONE << ""
                                                    << "简体中文";
        QTest::newRow("null, no current language") << QString() << LAN_NONE << ""
                                                   << "简体中文";
    }

    void keyLookups()
    {
        QFETCH(QString, key);
        // The copy shows whether a lookup changed its argument, for instance by lower-casing "CN"
        // in place.
        const QString copy = key;
        QTEST(m_lan->GetCurrentLanType(key), "type");
        const QString suffix = m_lan->getCurrentSuffixByLan(key);
        QTEST(suffix, "suffix");
        // QString's == treats null and empty as equal, so the comparison above would let a null
        // string pass. The lookups have to return an empty string for an unknown key, hence the
        // separate check here and for the name.
        QVERIFY(!suffix.isNull());
        const QString name = m_lan->getLanByLanShortForm(key);
        QTEST(name, "name");
        QVERIFY(!name.isNull());
        QCOMPARE(key, copy);
        QCOMPARE(key.isNull(), copy.isNull());
    }

    void englishNameByType_data()
    {
        // The column is an int so that rows can hold -1 and 42, which are no enumerators; the test
        // casts them just before the call.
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
        // The order of testing decides, not the position in the text: "en" stands first in
        // app_en_zh_CN.qm, but zh_CN is tried before it.
        QTest::newRow("zh_CN tested before en") << "app_en_zh_CN.qm"
                                                << "Chinese";
        QTest::newRow("pt tested before ru") << "app_ru_pt.qm"
                                             << "Portuguese";
        // The suffix is searched for anywhere in the text, not only after a '_': "legend" contains
        // "en", which is tried before "ru", so a Russian file name answers English.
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
        // The directory does not exist, so no catalogue can come from it; the key must become the
        // current language even so.
        m_lan->loadLanguage("CN", fixturePath("no-such-directory"));
        QCOMPARE(m_lan->GetCurrentLanType(""), LAN_CHINESE_SIMPLIFIED);
        QCOMPARE(m_lan->GetCurrentLanType(QString()), LAN_CHINESE_SIMPLIFIED);
        // Unlike the type lookup, the suffix lookup does not turn an empty key into the current
        // language.
        QCOMPARE(m_lan->getCurrentSuffixByLan(""), QStringLiteral(""));
        m_lan->loadLanguage("ru", fixturePath("no-such-directory"));
        QCOMPARE(m_lan->GetCurrentLanType(""), LAN_RUSSIAN);
    }

    // The index holds a record for each row of the language table, under the row's key.
    void indexHoldsTheTable()
    {
        QCOMPARE(typeInfoMap().size(), int(LAN_NONE));
        // Indexed by the row's enum value, so the order here must follow LanguageType_E. A
        // language added to the table needs its key added at the matching position.
        const char *const keys[] = { "cn", "en", "tw", "ru", "pt" };
        for (const corvessa::LanguageRow &row : corvessa::languageRows) {
            const char *key = keys[row.type];
            const tagLanTypeInfo *record = typeInfoMap().value(QString::fromLatin1(key));
            // value() gives a null pointer for a missing key, so this has to stop the test before
            // the record is read.
            QVERIFY2(record, key);
            QCOMPARE(record->type, row.type);
            QCOMPARE(record->shortForm, QString::fromLatin1(row.shortForm));
            QCOMPARE(record->shortForm.toLower(), QString::fromLatin1(key));
            QCOMPARE(record->tsSuffix, QString::fromLatin1(row.suffix));
            QCOMPARE(record->englishName, QString::fromLatin1(row.englishName));
        }
        // The loop only shows that index and table agree; these literals also catch a wrong value
        // that both share.
        const tagLanTypeInfo *chinese = typeInfoMap().value("cn");
        QCOMPARE(chinese->shortForm, QStringLiteral("CN"));
        QCOMPARE(chinese->tsSuffix, QStringLiteral("zh_CN"));
        QCOMPARE(chinese->englishName, QStringLiteral("Chinese"));
        QCOMPARE(typeInfoMap().value("tw")->englishName, QStringLiteral("Taiwanese"));
    }

    void lookupsLeaveTheIndexAlone()
    {
        QCOMPARE(typeInfoMap(), m_indexBefore);
        // QMap returns its keys sorted, hence "pt" before "ru" here, unlike the order by enum
        // value above.
        QCOMPARE(typeInfoMap().keys(), (QList<QString> { "cn", "en", "pt", "ru", "tw" }));
    }

private:
    QCorvessa *m_lan = nullptr;
    QMap<QString, tagLanTypeInfo *> m_indexBefore;
};

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
