// SPDX-License-Identifier: BSD-3-Clause
// The header-only layer for every language a host ships, on ":/qm" as the translations helper
// fills it for a host with languages beyond the five, a regional variant and a file that does
// not load: the menu and its names, the enabled-list filter, the switch with the key's locale,
// and getLanguageMap() as the library has always answered it.

#include "testsupport.h"

#include <QtCore/QLocale>

namespace {

// The locale that what re-translates on QEvent::LanguageChange sees.
class LocaleAtLanguageChange : public QObject
{
public:
    LocaleAtLanguageChange() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            seen.append(QLocale().name());
        return false;
    }
    QStringList seen;
};

} // namespace

class tst_LanguageMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before the host's files are there, the library's own catalogue makes no entry.
    void noEntryForTheLibrarysOwnCatalogue()
    {
        QCOMPARE(corvessaLanguageMenu(), (QMap<QString, QString>()));
        QVERIFY(registerFixture("menu"));
        m_lan = QCorvessa::self();
        m_lan->loadAllLanguage();
    }

    // Every key by a real name: the library's names for the five, the language's own for the
    // rest and for tw, territories where two would share a name, the key where Qt has none.
    void everyKeyByItsName()
    {
        const QMap<QString, QString> expected { { "简体中文", "cn" }, { "繁體中文 (台灣)", "tw" },
            { "繁體中文 (中國香港特別行政區)", "zh-hk" }, { "Português", "pt" },
            { "Português europeu", "pt-pt" }, { "Русский", "ru" }, { "Deutsch", "de-de" },
            { "Français", "fr" }, { "Srpski", "sr-latn" }, { "English", "en" }, { "日本語", "ja" },
            { "app", "app" } };
        const QMap<QString, QString> menu = corvessaLanguageMenu();
        QCOMPARE(menu, expected);
        for (auto it = menu.constBegin(); it != menu.constEnd(); ++it) {
            QVERIFY(!it.key().isEmpty());
            QVERIFY(!it.key().startsWith(QLatin1String("STR_")));
        }
    }

    void filteredByTheEnabledList_data()
    {
        QTest::addColumn<QList<QString>>("enabled");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("'_' and '-' alike")
            << QList<QString> { "pt_PT" } << QStringList { "pt", "pt-pt" };
        QTest::newRow("a suffix enables its key")
            << QList<QString> { "zh_CN", "de-DE" } << QStringList { "cn", "de-de" };
        QTest::newRow("letter case ignored")
            << QList<QString> { "ZH_HK" } << QStringList { "zh-hk" };
        QTest::newRow("a text that holds no key") << QList<QString> { "xx" } << QStringList {};
        QTest::newRow("empty: every key") << QList<QString> {}
                                          << QStringList { "app", "cn", "de-de", "en", "fr", "ja",
                                                 "pt", "pt-pt", "ru", "sr-latn", "tw", "zh-hk" };
    }

    void filteredByTheEnabledList()
    {
        QFETCH(QList<QString>, enabled);
        QFETCH(QStringList, keys);
        m_lan->setCurrentEnabledLanList(enabled);
        QStringList got = corvessaLanguageMenu().values();
        got.sort();
        m_lan->setCurrentEnabledLanList({});
        QCOMPARE(got, keys);
    }

    // Each key switches with its own locale, set before Qt's language-change events go out,
    // and back to English at the end.
    void switchWithTheKeysLocale_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("whoami");
        QTest::newRow("ru") << "ru"
                            << "ru_RU"
                            << "app_ru";
        QTest::newRow("de-de after ru") << "de-de"
                                        << "de_DE"
                                        << "legend_ru";
        QTest::newRow("pt-pt") << "PT-PT"
                               << "pt_PT"
                               << "help_pt_BR";
        QTest::newRow("pt") << "pt"
                            << "pt_BR"
                            << "app_pt";
        QTest::newRow("sr-latn") << "sr-latn"
                                 << "sr_RS"
                                 << "app";
        QTest::newRow("zh-hk") << "zh-hk"
                               << "zh_HK"
                               << "app_zh_TW";
        QTest::newRow("fr") << "fr"
                            << "fr_FR"
                            << "app_en.beta";
        QTest::newRow("a key that names no language keeps the locale") << "app"
                                                                       << "fr_FR"
                                                                       << "app_";
        QTest::newRow("back to English") << "en"
                                         << "en_US"
                                         << "app_en";
    }

    void switchWithTheKeysLocale()
    {
        QFETCH(QString, key);
        QFETCH(QString, locale);
        LocaleAtLanguageChange events;
        QVERIFY(corvessaSetLanguage(key));
        QCOMPARE(m_lan->getCurrentLanguage(), key.toLower());
        QCOMPARE(QLocale().name(), locale);
        QTEST(whoAnswers(), "whoami");
        QVERIFY(!events.seen.isEmpty());
        for (const QString &seen : qAsConst(events.seen))
            QCOMPARE(seen, locale);
        // Already current: true, and nothing else changes.
        QVERIFY(corvessaSetLanguage(key.toUpper()));
        QCOMPARE(QLocale().name(), locale);
    }

    // A key without translators, also one the menu lists, is refused and changes nothing.
    void refusedKeyChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("listed, but its file does not load") << "ja";
        QTest::newRow("shipped by no file") << "es";
    }

    void refusedKeyChangesNothing()
    {
        QFETCH(QString, key);
        QVERIFY(corvessaSetLanguage(QStringLiteral("de-de")));
        LanguageChangeCounter events;
        QVERIFY(!corvessaSetLanguage(key));
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("de-de"));
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        QCOMPARE(whoAnswers(), QStringLiteral("legend_ru"));
        QCOMPARE(events.take(), 0);
    }

    // The library's own map is as it always was: its display names, and one empty name for
    // every key outside the five, which the last of them in ascending order holds.
    void languageMapAsTheLibraryGivesIt()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("ru")));
        const QMap<QString, QString> expected { { "简体中文", "cn" },
            { "STR_CHINESE_TRADITIONAL", "tw" }, { "Português", "pt" }, { "Русский", "ru" },
            { "English", "en" }, { "", "zh-hk" } };
        QCOMPARE(m_lan->getLanguageMap(), expected);
        // A switch to a key outside the five through the library itself sets no locale.
        m_lan->setCurrentLanguage(QStringLiteral("fr"));
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("fr"));
        QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
    }

private:
    QCorvessa *m_lan = nullptr;
};

QTEST_GUILESS_MAIN(tst_LanguageMenu)
#include "tst_languagemenu.moc"
