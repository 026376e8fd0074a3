// SPDX-License-Identifier: BSD-3-Clause
// Drives the QML language menu offscreen: clicks each language and checks the texts, the
// default locale and, in a picture of the window, which button is highlighted.

#include "languagemenu.h"

#include <qcorvessa.h>

#include "glyphs.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace {

const QRgb highlight = qRgb(0x1f, 0x5f, 0xbf);

} // namespace

class tst_QmlMenu : public QObject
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
        m_engine = new QQmlApplicationEngine;
        new QmlRetranslator(m_engine);
        m_engine->rootContext()->setContextProperty(QStringLiteral("languageMenu"), &m_menu);
        m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { delete m_engine; }

    // The buttons are the entries of the filtered language map, in its order.
    void buttonsComeFromTheMap()
    {
        QStringList names;
        for (const QVariant &entry : m_menu.languages())
            names.append(entry.toMap().value(QStringLiteral("name")).toString());
        QCOMPARE(names, (QStringList { "English", "Português", "Русский", "简体中文" }));
        for (const char *key : { "en", "pt", "ru", "cn" })
            QVERIFY2(button(QLatin1String(key)), key);
        QVERIFY(!button(QStringLiteral("tw")));
    }

    void clickingALanguageRetranslates_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("title");
        QTest::newRow("Russian") << "ru"
                                 << "ru_RU"
                                 << "Привет! Это окно говорит по-русски."
                                 << "Меню языков";
        QTest::newRow("Simplified Chinese") << "cn"
                                            << "zh_CN"
                                            << "你好！这个窗口说简体中文。"
                                            << "语言菜单";
        QTest::newRow("Portuguese") << "pt"
                                    << "pt_BR"
                                    << "Olá! Esta janela fala português."
                                    << "Menu de idiomas";
        QTest::newRow("back to English") << "en"
                                         << "en_US"
                                         << "Hello! This window speaks English."
                                         << "Language menu";
    }

    void clickingALanguageRetranslates()
    {
        QFETCH(QString, key);
        QFETCH(QString, locale);
        QFETCH(QString, greeting);
        QFETCH(QString, title);
        QQuickItem *item = button(key);
        QVERIFY(item);
        const QPoint centre
            = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);

        QTRY_COMPARE(text("greeting"), greeting);
        QCOMPARE(m_window->title(), title);
        QCOMPARE(QCorvessa::self()->getCurrentLanguage(), key);
        QCOMPARE(QLocale().name(), locale);
        const QString date = QLocale().toString(QDate(2026, 12, 22), QLocale::LongFormat);
        QVERIFY2(text("date").endsWith(date), qPrintable(text("date")));

        // The clicked button and no other shows the highlight.
        const QImage picture = grab();
        QVERIFY(!picture.isNull());
        for (const QVariant &entry : m_menu.languages()) {
            const QString other = entry.toMap().value(QStringLiteral("key")).toString();
            QQuickItem *b = button(other);
            const QPoint inside = b->mapToScene(QPointF(4, b->height() / 2)).toPoint();
            QCOMPARE(picture.pixel(inside) == highlight, other == key);
        }
    }

    // Chinese labels render with glyphs, not as the boxes of a missing font: two different
    // characters in the application's font look different.
    void chineseRendersWithGlyphs()
    {
        QVERIFY2(drawsChineseGlyphs(QGuiApplication::font()),
            "no font with Chinese glyphs (Debian: fonts-wqy-microhei)");
    }

private:
    // The items a Repeater makes have a parent item but no parent object, so the search
    // goes down the item tree.
    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }

    QQuickItem *button(const QString &key) const
    {
        return find(m_window->contentItem(), QStringLiteral("button_") + key);
    }

    QString text(const char *name) const
    {
        QQuickItem *item = find(m_window->contentItem(), QLatin1String(name));
        return item ? item->property("text").toString() : QString();
    }

    // Qt 5's software renderer offscreen gives QQuickWindow::grabWindow() an empty image;
    // the screen holds the window's picture then.
    QImage grab() const
    {
        QImage picture = m_window->grabWindow();
        if (picture.isNull())
            picture = m_window->screen()->grabWindow(m_window->winId()).toImage();
        return picture.convertToFormat(QImage::Format_RGB32);
    }

    LanguageMenu m_menu;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(tst_QmlMenu)
#include "tst_qmlmenu.moc"
