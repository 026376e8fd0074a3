// SPDX-License-Identifier: BSD-3-Clause
// Built with the flags of `pkg-config --cflags --libs corvessa` alone.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(QStringLiteral("CN"));
    const QMap<QString, QString> map = lan->getLanguageMap();
    std::printf("%s, map of %d\n", qPrintable(lan->getCurrentLanguage()), int(map.size()));
    return lan->getCurrentLanguage() == QLatin1String("cn") && map.size() == 1 ? 0 : 1;
}
