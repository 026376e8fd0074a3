// SPDX-License-Identifier: BSD-3-Clause
// corvessa-qml: a Qt Quick window with a live language menu.
//   corvessa-qml [--lang KEY] [--enabled LIST]

#include "languagemenu.h"

#include <qcorvessa.h>

#include <QtCore/QCommandLineParser>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("Start in KEY."),
        QStringLiteral("KEY"), QStringLiteral("en"));
    const QCommandLineOption enabledOption(QStringLiteral("enabled"),
        QStringLiteral("Comma-separated languages the menu offers (default: all but tw)."),
        QStringLiteral("LIST"), QStringLiteral("zh_CN,en,ru,pt"));
    parser.addOptions({ langOption, enabledOption });
    parser.process(app);

    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(parser.value(langOption));
    lan->setCurrentEnabledLanList(
        parser.value(enabledOption).split(QLatin1Char(','), Qt::SkipEmptyParts));

    LanguageMenu menu; // before the engine, which uses it until it is gone
    QQmlApplicationEngine engine;
    new QmlRetranslator(&engine);
    engine.rootContext()->setContextProperty(QStringLiteral("languageMenu"), &menu);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
