// SPDX-License-Identifier: BSD-3-Clause
// Switches to the language its argument names; exits with 0 when that is accepted.
#include <qcorvessa.h>

#include <QtCore/QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCorvessa::self()->loadAllLanguage();
    return argc > 1 && corvessaSetLanguage(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
