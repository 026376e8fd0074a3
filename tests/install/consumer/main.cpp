// SPDX-License-Identifier: BSD-3-Clause
// Loads its own translations from ":/qm" and switches to Russian.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(QStringLiteral("ru"));
    const QString text = QCoreApplication::translate("Consumer", "Hello");
    std::printf("%s %s %s\n", qPrintable(lan->getCurrentLanguage()), qPrintable(QLocale().name()),
        text.toUtf8().constData());
    return text == QStringLiteral("Привет") && QLocale().name() == QLatin1String("ru_RU") ? 0 : 1;
}
