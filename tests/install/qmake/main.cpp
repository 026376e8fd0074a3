// SPDX-License-Identifier: BSD-3-Clause
// Switches through every language of the menu and back to English, printing the menu and, for
// each language, a text of the host's and Qt's own Cancel.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa::self()->loadAllLanguage();
    const QMap<QString, QString> menu = corvessaLanguageMenu();
    QTextStream out(stdout);
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it)
        out << it.key() << " -> " << it.value() << '\n';
    QStringList keys = menu.values();
    keys.removeAll(QStringLiteral("en"));
    keys.append(QStringLiteral("en"));
    for (const QString &key : keys) {
        if (!corvessaSetLanguage(key))
            return 1;
        out << key << ": " << QCoreApplication::translate("Host", "Good morning") << " / "
            << QCoreApplication::translate("Host", "Good night") << " / "
            << QCoreApplication::translate("QPlatformTheme", "Cancel") << '\n';
    }
    return 0;
}
