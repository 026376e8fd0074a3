// SPDX-License-Identifier: BSD-3-Clause
// corvessa-qml: a Qt Quick window with a live language menu.
//   corvessa-qml [--lang KEY] [--screenshot FILE]

#include "languagemenu.h"

#include <corvessa_qml.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickWindow>

int main(int argc, char **argv)
{
#if QT_VERSION_MAJOR < 6
    // Qt 5 draws Qt Quick offscreen only with the software renderer; without it the window
    // aborts with "Failed to create OpenGL context".
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
#endif
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvessa"));
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-qml"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption langOption(QStringLiteral("lang"),
        QStringLiteral("Start in KEY instead of the saved or the system language."),
        QStringLiteral("KEY"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save the window to FILE and quit."), QStringLiteral("FILE"));
    parser.addOptions({ langOption, shotOption });
    parser.process(app);

    // Every language of this example's .ts files: qml_zh_CN.ts, qml_zh_TW.ts, qml_zh_HK.ts,
    // qml_ru_RU.ts, qml_pt_BR.ts, qml_es.ts, and English from the source texts.
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    const QList<QString> shipped = corvessaLanguageMenu().values();

    // The saved choice, else the user's system language, else English.
    QString key = QSettings().value(QStringLiteral("language")).toString();
    if (!shipped.contains(key))
        key = corvessaPreferredLanguage(shipped);
    if (key.isEmpty())
        key = QStringLiteral("en");
    if (parser.isSet(langOption)) {
        const QString asked = parser.value(langOption).toLower();
        if (shipped.contains(asked))
            key = asked;
        else
            qWarning("corvessa-qml: no translations for '%s'; starting in '%s'",
                qUtf8Printable(parser.value(langOption)), qUtf8Printable(key));
    }
    LanguageMenu menu; // before the engine, which uses it until it is gone
    QQmlApplicationEngine engine;
    menu.setEngine(&engine);
    corvessaSetLanguage(&engine, key); // the texts, the locale and Qt.uiLanguage
    engine.rootContext()->setContextProperty(QStringLiteral("languageMenu"), &menu);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (parser.isSet(shotOption)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const QString file = parser.value(shotOption);
        QTimer::singleShot(100, window, [window, file] {
            // Qt 5's software renderer offscreen leaves grabWindow() empty; the screen holds
            // the picture then.
            QImage picture = window->grabWindow();
            if (picture.isNull())
                picture = window->screen()->grabWindow(window->winId()).toImage();
            QGuiApplication::exit(picture.save(file) ? 0 : 1);
        });
    }
    return app.exec();
}
