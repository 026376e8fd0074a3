// SPDX-License-Identifier: BSD-3-Clause
// The host example of the README, compiled so that it stays true.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // before the first QCorvessa::self()
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage(); // files every .qm of ":/qm" under its language key
    lan->setCurrentEnabledLanList({ QStringLiteral("zh_CN"), QStringLiteral("en") });
    lan->setCurrentLanguage(QStringLiteral("en")); // English files in front, locale en_US
    const QMap<QString, QString> menu = lan->getLanguageMap(); // display name -> key
    for (auto it = menu.constBegin(); it != menu.constEnd(); ++it)
        qInfo("%s -> %s", qUtf8Printable(it.key()), qUtf8Printable(it.value()));
    return 0;
}
