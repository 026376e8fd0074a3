// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() on ":/qm": which files it installs and what it records.

#include "testsupport.h"

#include <QtCore/QLocale>

#include <functional>

// Calls loadLanguage() on one shared singleton and judges it by the count of language-change
// events, the catalogue that then answers a lookup, and the debug message naming the scanned
// directory. Qt Test runs the slots in the order they are declared, and translators pile up from
// row to row, so the expectations hold for the newest installation. The last slot registers a
// further fixture, which would change the counts of the earlier ones.
class tst_LoadLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerFixture("worked"));
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        // Throws away the events of the constructor, so the first row counts its own
        // installations.
        m_events->take();
        m_locale = QLocale();
    }

    void installsTheFilesOfTheSuffix_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("installed");
        QTest::addColumn<QString>("answer");
        // Scan order: app_en, app_pt, app_zh_CN, corvessa_zh_CN; the last installed answers.
        QTest::newRow("key") << "cn" << 2 << "app_zh_CN";
        QTest::newRow("upper-case key") << "CN" << 2 << "app_zh_CN";
        // The newest file here is corvessa_zh_CN, yet app_zh_CN is to answer: Qt asks translators
        // newest first and goes on to the next when one lacks the text.
        QTest::newRow("suffix is no key: every file") << "zh_CN" << 4 << "app_zh_CN";
        QTest::newRow("English") << "en" << 1 << "app_en";
        QTest::newRow("unknown key: every file") << "de" << 4 << "app_zh_CN";
        // The count is 1 again although app_en is already installed: repeats are neither skipped
        // nor preceded by removals, which would add events.
        QTest::newRow("English again, installed again") << "en" << 1 << "app_en";
    }

    void installsTheFilesOfTheSuffix()
    {
        QFETCH(QString, key);
        DebugRecorder debug;
        m_lan->loadLanguage(key);
        // The key is recorded as given, so "CN" stays upper-case here although it finds the same
        // two files as "cn".
        QCOMPARE(m_lan->getCurrentLanguage(), key);
        QTEST(m_events->take(), "installed");
        QTEST(whoAnswers(), "answer");
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QStringLiteral("\":/qm\""));
    }

    void catalogueFileIsInstalledAsChinese()
    {
        m_lan->loadLanguage("cn");
        m_events->take();
        QCOMPARE(QCoreApplication::translate("QObject", "STR_ENGLISH"), QStringLiteral("English"));
        QCOMPARE(QCoreApplication::translate("QObject", "STR_RUSSIAN"), QStringLiteral("Русский"));
    }

    // An empty directory, a null one and the overload without one all scan ":/qm".
    void emptyDirectoryMeansResources()
    {
        QCorvessa *lan = m_lan;
        const std::function<void()> forms[] = { [lan] { lan->loadLanguage("pt", ""); },
            [lan] { lan->loadLanguage("pt", QString()); }, [lan] { lan->loadLanguage("pt"); } };
        for (const std::function<void()> &load : forms) {
            DebugRecorder debug;
            load();
            QCOMPARE(m_events->take(), 1);
            QCOMPARE(whoAnswers(), QStringLiteral("app_pt"));
            QCOMPARE(debug.entries.size(), 1);
            QCOMPARE(debug.entries.first().text, QStringLiteral("\":/qm\""));
        }
    }

    void loadingTouchesNeitherRegistryNorLocale()
    {
        QVERIFY(translatorMap(m_lan).isEmpty());
        QVERIFY(!allLoaded(m_lan));
        QCOMPARE(QLocale(), m_locale);
        QVERIFY(m_lan->getLanguageMap().isEmpty());
    }

    void suffixMatchesAnywhereInTheName()
    {
        // legend_ru.qm contains "en"; APP_EN.QM matches the pattern and the suffix, case ignored.
        QVERIFY(registerFixture("legend"));
        m_lan->loadLanguage("en");
        // app_en, APP_EN and legend_ru make three; legend_ru is scanned last and so answers.
        QCOMPARE(m_events->take(), 3);
        QCOMPARE(whoAnswers(), QStringLiteral("legend_ru"));
    }

private:
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
    QLocale m_locale;
};

QTEST_GUILESS_MAIN(tst_LoadLanguage)
#include "tst_loadlanguage.moc"
