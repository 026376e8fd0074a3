// SPDX-License-Identifier: BSD-3-Clause
// Drives the Language menu of the Widgets example and checks that the window re-translates.

#include "languagewindow.h"

#include <qcorvessa.h>

#include "glyphs.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QAction>
#include <QtWidgets/QMenu>

class tst_LanguageWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCorvessa *lan = QCorvessa::self();
        lan->loadAllLanguage();
        lan->setCurrentLanguage(QStringLiteral("en"));
        lan->setCurrentEnabledLanList({ QStringLiteral("zh_CN"), QStringLiteral("en"),
            QStringLiteral("ru"), QStringLiteral("pt") });
        m_window = new LanguageWindow;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void menuOffersTheEnabledLanguages()
    {
        QCOMPARE(menuTexts(), (QStringList { "English", "Português", "Русский", "简体中文" }));
        QCOMPARE(checkedText(), QStringLiteral("English"));
        QCOMPARE(m_window->languageMenu()->title(), QStringLiteral("&Language"));
    }

    void choosingALanguageRetranslates_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Russian") << "Русский"
                                 << "ru_RU"
                                 << "Привет! Это окно говорит по-русски."
                                 << "&Язык";
        QTest::newRow("Simplified Chinese") << "简体中文"
                                            << "zh_CN"
                                            << "你好！这个窗口说简体中文。"
                                            << "语言(&L)";
        QTest::newRow("Portuguese") << "Português"
                                    << "pt_BR"
                                    << "Olá! Esta janela fala português."
                                    << "&Idioma";
        QTest::newRow("back to English") << "English"
                                         << "en_US"
                                         << "Hello! This window speaks English."
                                         << "&Language";
    }

    void choosingALanguageRetranslates()
    {
        QFETCH(QString, entry);
        QFETCH(QString, locale);
        QFETCH(QString, greeting);
        QAction *action = actionFor(entry);
        QVERIFY(action);
        action->trigger();

        QCOMPARE(QLocale().name(), locale);
        // QApplication posts the language change to its windows.
        QTRY_COMPARE(m_window->greetingText(), greeting);
        QTEST(m_window->languageMenu()->title(), "menu");
        QVERIFY(m_window->dateText().contains(
            QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
        QCOMPARE(checkedText(), entry);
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

    LanguageWindow *m_window = nullptr;
};

QTEST_MAIN(tst_LanguageWindow)
#include "tst_languagewindow.moc"
