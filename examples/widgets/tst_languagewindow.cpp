// SPDX-License-Identifier: BSD-3-Clause
// Drives the Language menu of the Widgets example and checks that the window re-translates.

#include "languagewindow.h"

#include <qcorvessa.h>

#include "glyphs.h"
#include "shippedtexts.h"

#include <QAction>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// The example's languages: the menu's entry for each, the locale a switch sets, its catalogue
// and Qt's.
struct Language
{
    QString entry;
    QString locale;
    shipped::Language files;
};

// English has no file: the helper builds it from the source texts.
const QList<Language> languages {
    { "简体中文", "zh_CN", { "cn", "widgets_zh_CN.ts", "zh_CN" } },
    { "English", "en_US", { "en", "", "" } },
    { "Português", "pt_BR", { "pt", "widgets_pt_BR.ts", "pt_BR" } },
    { "Português europeu", "pt_PT", { "pt-pt", "widgets_pt_PT.ts", "pt_BR" } },
    { "Deutsch", "de_DE", { "de", "widgets_de.ts", "de" } },
    { "Русский", "ru_RU", { "ru", "widgets_ru_RU.ts", "ru" } },
};

} // namespace

class tst_LanguageWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("CorvessaTest"));
        QList<shipped::Language> files;
        for (const Language &language : languages) {
            if (!language.files.file.isEmpty())
                files.append(language.files);
        }
        QCOMPARE(m_host.read(QStringLiteral(EXAMPLE_DIR), files), QString());
        QCorvessa *lan = QCorvessa::self();
        lan->loadAllLanguage();
        QVERIFY(corvessaSetLanguage(QStringLiteral("en")));
        m_window = new LanguageWindow;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // The languages the example ships, and no entry for the library's own Chinese catalogue
    // beyond the example's.
    void menuOffersTheShippedLanguages()
    {
        QCOMPARE(menuTexts(),
            (QStringList {
                "Deutsch", "English", "Português", "Português europeu", "Русский", "简体中文" }));
        QCOMPARE(checkedText(), QStringLiteral("English"));
    }

    // Each switch, back to English too, shows every text in the chosen language or as its
    // source text: the window's own, computed from the .ts files, and Qt's Cancel button,
    // from Qt's catalogues. The order makes every earlier language a candidate to show through.
    void everyTextAfterEachSwitch_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList order { "cn", "ru", "de", "en", "pt", "pt-pt", "cn", "en", "de", "ru",
            "en" };
        for (int i = 0; i < order.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(order.at(i))) << order.at(i);
    }

    void everyTextAfterEachSwitch()
    {
        QFETCH(QString, key);
        const auto language = std::find_if(languages.cbegin(), languages.cend(),
            [&key](const Language &l) { return l.files.key == key; });
        QVERIFY(language != languages.cend());
        QAction *action = actionFor(language->entry);
        QVERIFY(action);
        action->trigger();

        QCOMPARE(QCorvessa::self()->getCurrentLanguage(), key);
        QCOMPARE(QLocale().name(), language->locale);
        // QApplication posts the language change to its windows.
        QTRY_COMPARE(m_window->greetingText(), text(key, "Hello! This window speaks English."));
        QCOMPARE(m_window->windowTitle(), text(key, "Corvessa example"));
        QCOMPARE(m_window->languageMenu()->title(), text(key, "&Language"));
        QCOMPARE(m_window->dateText(),
            text(key, "Today is %1")
                .arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
        QCOMPARE(m_window->countText(), text(key, "%n language(s) on offer", 6));
        QCOMPARE(m_window->cancelText(), m_host.qtText(key, "QPlatformTheme", "Cancel"));
        QCOMPARE(checkedText(), language->entry);
        QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), key);
    }

    // What the window shows changes with the language, and is no blank picture.
    void pictureFollowsTheLanguage()
    {
        const auto show = [this](const QString &entry) {
            actionFor(entry)->trigger();
            QCoreApplication::processEvents();
            return m_window->grab().toImage();
        };
        const QImage english = show(QStringLiteral("English"));
        const QImage russian = show(QStringLiteral("Русский"));
        const QImage chinese = show(QStringLiteral("简体中文"));
        show(QStringLiteral("English"));
        QVERIFY(!english.isNull());
        QVERIFY(english != russian);
        QVERIFY(russian != chinese);
        QVERIFY(colours(english) > 2);
    }

    // Chinese labels render with glyphs, not as the boxes of a missing font: two different
    // characters drawn in the window's font look different.
    void chineseRendersWithGlyphs()
    {
        QVERIFY2(drawsChineseGlyphs(m_window->font()),
            "no font with Chinese glyphs (Debian: fonts-wqy-microhei)");
    }

private:
    static int colours(const QImage &image)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                seen.insert(image.pixel(x, y));
        }
        return seen.size();
    }

    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction *action : m_window->languageMenu()->actions())
            texts.append(action->text());
        return texts;
    }

    QString checkedText() const
    {
        for (QAction *action : m_window->languageMenu()->actions()) {
            if (action->isChecked())
                return action->text();
        }
        return QString();
    }

    QAction *actionFor(const QString &text) const
    {
        for (QAction *action : m_window->languageMenu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // The language's own translation, else the source text.
    QString text(const QString &key, const char *source, int n = -1) const
    {
        return m_host.text(key, "LanguageWindow", source, nullptr, n);
    }

    LanguageWindow *m_window = nullptr;
    shipped::Host m_host;
};

QTEST_MAIN(tst_LanguageWindow)
#include "tst_languagewindow.moc"
