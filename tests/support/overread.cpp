// SPDX-License-Identifier: BSD-3-Clause
// overread <file.qm>: loads the file into QTranslator unchecked, from bytes that end at an
// inaccessible page, and looks up many contexts it does not have. For a file whose lookups
// read past its end this must fault: it shows that the tests' guard pages see what Qt, which
// no sanitizer instruments, reads out of bounds. Exits with 0 if nothing faulted.

#include "guardedbytes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: overread <file.qm>\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const GuardedBytes guarded(file.readAll());
    QTranslator translator;
    if (!translator.load(guarded.data(), guarded.size()))
        return 2;
    QCoreApplication::installTranslator(&translator);
    for (int i = 0; i < 100000; ++i) {
        const QByteArray context = "Unknown" + QByteArray::number(i);
        QCoreApplication::translate(context.constData(), "text");
    }
    return 0;
}
