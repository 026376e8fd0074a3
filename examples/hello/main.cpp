// SPDX-License-Identifier: BSD-3-Clause
// Hello, Corvessa: the menu of every language the host ships, and a text in each.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // before the first QCorvessa::self()
    QCorvessa::self()->loadAllLanguage(); // files every .qm of ":/qm" under its language key
    // Display name -> key: German, Russian, and English from the source texts.
    const QMap<QString, QString> menu = corvessaLanguageMenu();
    QTextStream out(stdout);
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it) {
        corvessaSetLanguage(it.value()); // its translations in front, and its locale
        out << it.key() << ": " << QCoreApplication::translate("Hello", "Hello, world!") << " "
            << QLocale().toString(1234.5) << '\n';
    }
    return 0;
}
