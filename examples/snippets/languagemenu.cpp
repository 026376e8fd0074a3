// The README's language menu, compiled so that it stays true.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Example"));
    QCoreApplication::setApplicationName(QStringLiteral("languagemenu"));
    // The languages this host ships .ts files for: no Chinese, although the library's own
    // catalogue files one under "cn".
    const QList<QString> shipped { QStringLiteral("en"), QStringLiteral("pt"),
        QStringLiteral("ru") };

    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentEnabledLanList(shipped); // the menu offers these alone

    // Start in the saved choice, else in the user's system language, else in English.
    QSettings settings;
    QString key = settings.value(QStringLiteral("language")).toString();
    if (!shipped.contains(key))
        key = corvessaPreferredLanguage(shipped);
    if (key.isEmpty())
        key = QStringLiteral("en");
    lan->setCurrentLanguage(key); // the first accepted switch fills getLanguageMap()
    qInfo("starting in %s", qUtf8Printable(lan->getCurrentLanguage()));

    // The menu: display name -> key, the current language marked.
    const QMap<QString, QString> menu = lan->getLanguageMap();
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it) {
        const bool current = it.value() == lan->getCurrentLanguage();
        qInfo("%s %s", current ? "*" : " ", qUtf8Printable(it.key()));
    }

    // The user picks an entry: switch, and save the choice if the switch was accepted (a key
    // with no translations filed under it is refused and leaves the current language as it was).
    const QString chosen = menu.value(QStringLiteral("Português"));
    lan->setCurrentLanguage(chosen);
    if (lan->getCurrentLanguage() == chosen)
        settings.setValue(QStringLiteral("language"), chosen);
    qInfo("now %s", qUtf8Printable(lan->getCurrentLanguage()));
    return 0;
}
