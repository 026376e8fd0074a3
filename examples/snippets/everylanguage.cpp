// SPDX-License-Identifier: BSD-3-Clause
// The README's example of every language a host ships, compiled so that it stays true.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa::self()->loadAllLanguage();
    // Display name -> key for every language in ":/qm": the host's .ts files are
    // app_zh_CN.ts, app_ru_RU.ts, app_pt_BR.ts, app_pt_PT.ts and app_de.ts, and the helper
    // adds English from their source texts.
    const QMap<QString, QString> menu = corvessaLanguageMenu();
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it)
        qInfo("%s -> %s", qUtf8Printable(it.key()), qUtf8Printable(it.value()));

    // A user in Austria: no de-AT is shipped, so German of any territory.
    const QString key = corvessaPreferredLanguage(menu.values(), { QStringLiteral("de-AT") });
    corvessaSetLanguage(key); // the German texts, and the locale German, Germany
    qInfo("%s: %s", qUtf8Printable(key), qUtf8Printable(QLocale().toString(1234.5)));
    return 0;
}
