// SPDX-License-Identifier: BSD-3-Clause
// corvessa-widgets: a window with a live Language menu.
//   corvessa-widgets [--lang KEY] [--enabled LIST] [--screenshot FILE]

#include "languagewindow.h"

#include <qcorvessa.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("Start in KEY."),
        QStringLiteral("KEY"), QStringLiteral("en"));
    const QCommandLineOption enabledOption(QStringLiteral("enabled"),
        QStringLiteral("Comma-separated languages the menu offers (default: all but tw)."),
        QStringLiteral("LIST"), QStringLiteral("zh_CN,en,ru,pt"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save the window to FILE and quit."), QStringLiteral("FILE"));
    parser.addOptions({ langOption, enabledOption, shotOption });
    parser.process(app);

    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(parser.value(langOption));
    lan->setCurrentEnabledLanList(
        parser.value(enabledOption).split(QLatin1Char(','), Qt::SkipEmptyParts));

    LanguageWindow window;
    window.show();
    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QTimer::singleShot(
            0, &window, [&window, file] { QApplication::exit(window.grab().save(file) ? 0 : 1); });
    }
    return app.exec();
}
