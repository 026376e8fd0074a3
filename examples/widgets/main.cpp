// SPDX-License-Identifier: BSD-3-Clause
// corvessa-widgets: a window with a live Language menu.
//   corvessa-widgets [--lang KEY] [--screenshot FILE]

#include "languagewindow.h"

#include <qcorvessa.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvessa"));
    QCoreApplication::setApplicationName(QStringLiteral("corvessa-widgets"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption langOption(QStringLiteral("lang"),
        QStringLiteral("Start in KEY instead of the saved or the system language."),
        QStringLiteral("KEY"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save the window to FILE and quit."), QStringLiteral("FILE"));
    parser.addOptions({ langOption, shotOption });
    parser.process(app);

    // Every language of this example's .ts files: widgets_zh_CN.ts, widgets_pt_BR.ts,
    // widgets_pt_PT.ts, widgets_ru_RU.ts, widgets_de.ts, and English from the source texts.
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
            qWarning("corvessa-widgets: no translations for '%s'; starting in '%s'",
                qUtf8Printable(parser.value(langOption)), qUtf8Printable(key));
    }
    corvessaSetLanguage(key);

    LanguageWindow window;
    window.show();
    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QTimer::singleShot(
            0, &window, [&window, file] { QApplication::exit(window.grab().save(file) ? 0 : 1); });
    }
    return app.exec();
}
