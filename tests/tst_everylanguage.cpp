// SPDX-License-Identifier: BSD-3-Clause
// A host with nine partial translations and no English file (zh_CN, zh_TW, zh_HK, pt_BR,
// pt_PT, ru_RU, de_DE, fr, sr@latin in fixtures/viewer), built with the translations helper and
// Qt's qtbase catalogues, as a user's application is: its menu lists ten languages by their
// real names, and after each switch every text reads in that language or as its source text,
// Qt's own texts come from Qt's closest catalogue, and the default locale is the key's. The
// expected texts are worked out from the .ts files and Qt's own catalogues alone.

#include "shippedtexts.h"
#include "testsupport.h"

#include <QtCore/QLocale>

namespace {

// Key, file, Qt's catalogue whose texts the key shows, the locale the switch sets.
struct Shipped
{
    const char *key;
    const char *file;
    const char *qtLocale;
    const char *locale;
};
const Shipped viewer[] = { { "cn", "viewer_zh_CN.ts", "zh_CN", "zh_CN" },
    { "tw", "viewer_zh_TW.ts", "zh_TW", "zh_TW" }, { "zh-hk", "viewer_zh_HK.ts", "zh_TW", "zh_HK" },
    { "pt", "viewer_pt_BR.ts", "pt_BR", "pt_BR" }, { "pt-pt", "viewer_pt_PT.ts", "pt_BR", "pt_PT" },
    { "ru", "viewer_ru_RU.ts", "ru", "ru_RU" }, { "de-de", "viewer_de_DE.ts", "de", "de_DE" },
    { "fr", "viewer_fr.ts", "fr", "fr_FR" }, { "sr-latn", "viewer_sr@latin.ts", "", "sr_RS" } };

const QList<shipped::Message> qtTexts { { "QPlatformTheme", "Cancel", "", false },
    { "QPlatformTheme", "Save All", "", false },
    { "QPlatformTheme", "Restore Defaults", "", false }, { "QFileDialog", "Look in:", "", false } };

} // namespace

class tst_EveryLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QList<shipped::Language> languages;
        for (const Shipped &language : viewer) {
            languages.append({ QLatin1String(language.key), QLatin1String(language.file),
                QLatin1String(language.qtLocale) });
        }
        QCOMPARE(m_host.read(QStringLiteral(VIEWER_DIR), languages), QString());
        m_lan = QCorvessa::self();
        m_lan->loadAllLanguage();
    }

    void tenLanguagesByName()
    {
        const QMap<QString, QString> expected { { "简体中文", "cn" }, { "繁體中文 (台灣)", "tw" },
            { "繁體中文 (中國香港特別行政區)", "zh-hk" }, { "Português", "pt" },
            { "Português europeu", "pt-pt" }, { "Русский", "ru" }, { "Deutsch", "de-de" },
            { "Français", "fr" }, { "Srpski", "sr-latn" }, { "English", "en" } };
        QCOMPARE(corvessaLanguageMenu(), expected);
    }

    void everyTextAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        for (const Shipped &language : viewer)
            QTest::newRow(language.key) << language.key << language.locale;
        QTest::newRow("back to English") << "en"
                                         << "en_US";
        QTest::newRow("pt-pt after English") << "pt-pt"
                                             << "pt_PT";
        QTest::newRow("English again") << "en"
                                       << "en_US";
    }

    void everyTextAfterEachSwitch()
    {
        QFETCH(QString, key);
        QVERIFY(corvessaSetLanguage(key));
        QCOMPARE(m_lan->getCurrentLanguage(), key);
        QTEST(QLocale().name(), "locale");
        int checked = 0;
        for (const shipped::Message &message : m_host.messages()) {
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            for (int n :
                message.numerus ? QList<int> { 0, 1, 2, 3, 5, 11, 21, 101 } : QList<int> { -1 }) {
                QCOMPARE(QCoreApplication::translate(context, source, nullptr, n),
                    m_host.text(key, context, source, nullptr, n));
                ++checked;
            }
        }
        for (const shipped::Message &text : qtTexts) {
            const QByteArray context = text.context.toUtf8();
            const QByteArray source = text.source.toUtf8();
            QCOMPARE(
                QCoreApplication::translate(context, source), m_host.qtText(key, context, source));
            ++checked;
        }
        QCOMPARE(checked, 4 + 8 + 4);
    }

    void refusedKeyChangesNothing()
    {
        QVERIFY(corvessaSetLanguage(QStringLiteral("de-de")));
        LanguageChangeCounter events;
        QVERIFY(!corvessaSetLanguage(QStringLiteral("ja")));
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("de-de"));
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        QCOMPARE(events.take(), 0);
        QCOMPARE(QCoreApplication::translate("Viewer", "Open"), QStringLiteral("Öffnen"));
    }

    // Display name to key as the library has always given it: its names for the five, and one
    // empty name, held by the last key outside them in ascending order.
    void languageMapAsTheLibraryGivesIt()
    {
        const QMap<QString, QString> expected { { "简体中文", "cn" },
            { "STR_CHINESE_TRADITIONAL", "tw" }, { "Português", "pt" }, { "Русский", "ru" },
            { "English", "en" }, { "", "zh-hk" } };
        QCOMPARE(m_lan->getLanguageMap(), expected);
        m_lan->setCurrentEnabledLanList({ QStringLiteral("pt_PT") });
        QCOMPARE(m_lan->getLanguageMap(), (QMap<QString, QString> { { "Português", "pt" } }));
        m_lan->setCurrentEnabledLanList({});
    }

private:
    QCorvessa *m_lan = nullptr;
    shipped::Host m_host;
};

QTEST_GUILESS_MAIN(tst_EveryLanguage)
#include "tst_everylanguage.moc"
