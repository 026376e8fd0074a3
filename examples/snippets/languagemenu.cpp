// SPDX-License-Identifier: BSD-3-Clause
// The README's language menu, compiled so that it stays true.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Example"));
    QCoreApplication::setApplicationName(QStringLiteral("languagemenu"));
    QCorvessa::self()->loadAllLanguage();
    // Every language this host ships: display name -> key. No Chinese, although the
    // library's own catalogue files one under "cn".
    const QMap<QString, QString> menu = corvessaLanguageMenu();

    // Start in the saved choice, else in the user's system language, else in English.
    QSettings settings;
    QString key = settings.value(QStringLiteral("language")).toString();
    if (!menu.values().contains(key))
        key = corvessaPreferredLanguage(menu.values());
    if (key.isEmpty())
        key = QStringLiteral("en");
    corvessaSetLanguage(key);
    qInfo("starting in %s", qUtf8Printable(QCorvessa::self()->getCurrentLanguage()));

    // The menu, the current language marked.
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it) {
        const bool current = it.value() == QCorvessa::self()->getCurrentLanguage();
        qInfo("%s %s", current ? "*" : " ", qUtf8Printable(it.key()));
    }

    // The user picks an entry: switch, and save the choice if the switch was accepted (a key
    // with no translations filed under it is refused and leaves the current language as it was).
    const QString chosen = menu.value(QStringLiteral("Português"));
    if (corvessaSetLanguage(chosen))
        settings.setValue(QStringLiteral("language"), chosen);
    qInfo("now %s", qUtf8Printable(QCorvessa::self()->getCurrentLanguage()));
    return 0;
}
