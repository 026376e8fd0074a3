// SPDX-License-Identifier: BSD-3-Clause
// Switches to Russian, German, Portuguese and back to English, printing the menu and, for each
// language, two texts of the host's, Qt's own Cancel and two texts by id. The translations
// come from two static libraries, whose resources the application initialises.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(texts_translations);
    Q_INIT_RESOURCE(ids_translations);
    QCoreApplication app(argc, argv);
    QCorvessa::self()->loadAllLanguage();
    const QMap<QString, QString> menu = corvessaLanguageMenu();
    QTextStream out(stdout);
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it)
        out << it.key() << " -> " << it.value() << '\n';
    for (const char *key : { "ru", "de", "pt", "en" }) {
        if (!corvessaSetLanguage(QLatin1String(key)))
            return 1;
        out << key << ": " << QCoreApplication::translate("Host", "Good morning") << " / "
            << QCoreApplication::translate("Host", "Good night") << " / "
            << QCoreApplication::translate("QPlatformTheme", "Cancel") << " / "
            << qtTrId("greeting") << " / " << qtTrId("farewell") << '\n';
    }
    return 0;
}
