// SPDX-License-Identifier: BSD-3-Clause
// Drives the QML language menu offscreen: clicks each language and checks the texts, the
// default locale and, in a picture of the window, which button is highlighted.

#include "languagemenu.h"

#include <corvessa_qml.h>

#include "glyphs.h"
#include "shippedtexts.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>

namespace {

const QRgb highlight = qRgb(0x1f, 0x5f, 0xbf);

// The example's languages: the menu's button for each, the locale a switch sets, its catalogue
// and Qt's.
struct Language
{
    QString name;
    QString locale;
    shipped::Language files;
};

// English has no file: the helper builds it from the source texts.
const QList<Language> languages {
    { "简体中文", "zh_CN", { "cn", "qml_zh_CN.ts", "zh_CN" } },
    { "繁體中文 (台灣)", "zh_TW", { "tw", "qml_zh_TW.ts", "zh_TW" } },
    { "繁體中文 (中國香港特別行政區)", "zh_HK", { "zh-hk", "qml_zh_HK.ts", "zh_TW" } },
    { "English", "en_US", { "en", "", "" } },
    { "Español", "es_ES", { "es", "qml_es.ts", "es" } },
    { "Português", "pt_BR", { "pt", "qml_pt_BR.ts", "pt_BR" } },
    { "Русский", "ru_RU", { "ru", "qml_ru_RU.ts", "ru" } },
};

} // namespace

class tst_QmlMenu : public QObject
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
        m_engine = new QQmlApplicationEngine;
        m_menu.setEngine(m_engine);
        QVERIFY(corvessaSetLanguage(m_engine, QStringLiteral("en")));
        m_engine->rootContext()->setContextProperty(QStringLiteral("languageMenu"), &m_menu);
        m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { delete m_engine; }

    // A button for every language the example ships, in the menu's order.
    void buttonsComeFromTheMenu()
    {
        QStringList names;
        for (const QVariant &entry : m_menu.languages())
            names.append(entry.toMap().value(QStringLiteral("name")).toString());
        QCOMPARE(names,
            (QStringList { "English", "Español", "Português", "Русский", "简体中文",
                "繁體中文 (中國香港特別行政區)", "繁體中文 (台灣)" }));
        for (const Language &language : languages)
            QVERIFY2(button(language.files.key), qPrintable(language.files.key));
        QVERIFY(!button(QStringLiteral("pt-pt")));
    }

    // Each click, back to English too, shows every text in the chosen language or as its
    // source text: the window's own, computed from the .ts files, and Qt's Cancel, from Qt's
    // catalogues.
    void everyTextAfterEachClick_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList order { "ru", "cn", "zh-hk", "tw", "es", "en", "pt", "ru", "zh-hk",
            "en" };
        for (int i = 0; i < order.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(order.at(i))) << order.at(i);
    }

    void everyTextAfterEachClick()
    {
        QFETCH(QString, key);
        const auto language = std::find_if(languages.cbegin(), languages.cend(),
            [&key](const Language &l) { return l.files.key == key; });
        QVERIFY(language != languages.cend());
        QQuickItem *item = button(key);
        QVERIFY(item);
        QSignalSpy changed(&m_menu, &LanguageMenu::changed);
        const QPoint centre
            = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(changed.count(), 1);

        QTRY_COMPARE(text("greeting"), own(key, "Hello! This window speaks English."));
        QCOMPARE(m_window->title(), own(key, "Language menu"));
        QCOMPARE(QCorvessa::self()->getCurrentLanguage(), key);
        QCOMPARE(QLocale().name(), language->locale);
        const QString date = QLocale().toString(QDate(2026, 12, 22), QLocale::LongFormat);
        QCOMPARE(text("date"), own(key, "Date: %1").arg(date));
        QCOMPARE(text("count"), own(key, "%n language(s) on offer", 7));
        // QML's own idea of the language follows every switch.
        QCOMPARE(text("uiLanguage"),
            QStringLiteral("Qt.uiLanguage: ") + corvessaLocale(key).bcp47Name());
        QCOMPARE(m_engine->uiLanguage(), corvessaLocale(key).bcp47Name());
        QCOMPARE(text("cancel"), m_host.qtText(key, "QPlatformTheme", "Cancel"));
        QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), key);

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

    // The language's own translation, else the source text.
    QString own(const QString &key, const char *source, int n = -1) const
    {
        return m_host.text(key, "main", source, nullptr, n);
    }

    shipped::Host m_host;
    LanguageMenu m_menu;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(tst_QmlMenu)
#include "tst_qmlmenu.moc"
