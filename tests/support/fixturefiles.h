// SPDX-License-Identifier: BSD-3-Clause
// Directories of translation files for a test, written from one notation:
//
//   name/                      a directory
//   name|                      a FIFO
//   name->target               a symbolic link to target, relative to the directory
//   name=contents[@time]       a file, with a modification time in seconds since the epoch
//                              (a fraction of a second after a dot) when given
//
//   contents: empty            no bytes
//             nothing          a sound catalogue of nothing: the magic number alone
//             catalogue        a sound catalogue of one message (qmbytes::minimal())
//             catalogue>a,b*3  the same, depending on a and on b three times over
//             catalogue>a+b    the same, with two Dependencies blocks, of a and of b
//             nothing>a,b      a catalogue of dependencies alone, on a and b
//             damaged          a catalogue cut short by a byte
//             qm:fixture       a copy of the fixture catalogue fixture.qm the build compiles
//             src:file         a copy of tests/fixtures/file
#ifndef CORVESSA_FIXTUREFILES_H
#define CORVESSA_FIXTUREFILES_H

#include "qmbytes.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace fixturefiles {

// The bytes of contents, or a null array for a notation it does not know.
inline QByteArray contents(const QString &what)
{
    using namespace qmbytes;
    if (what == QLatin1String("empty"))
        return QByteArray("");
    if (what == QLatin1String("nothing"))
        return magic();
    if (what == QLatin1String("damaged"))
        return minimal().chopped(1);
    if (what.startsWith(QLatin1String("qm:")))
        return readAll(fixturePath(qPrintable(what.mid(3) + QStringLiteral(".qm"))));
    if (what.startsWith(QLatin1String("src:")))
        return readAll(QStringLiteral(CORVESSA_SOURCE_FIXTURES "/") + what.mid(4));
    if (what == QLatin1String("catalogue"))
        return minimal();
    const bool alone = what.startsWith(QLatin1String("nothing>"));
    if (!alone && !what.startsWith(QLatin1String("catalogue>")))
        return QByteArray();
    QByteArray bytes = alone ? magic() : minimal();
    for (const QString &list : what.mid(alone ? 8 : 10).split(QLatin1Char('+'))) {
        QByteArray names;
        for (const QString &item : list.split(QLatin1Char(','))) {
            const QString name = item.section(QLatin1Char('*'), 0, 0);
            const int times
                = item.contains(QLatin1Char('*')) ? item.section(QLatin1Char('*'), 1).toInt() : 1;
            for (int i = 0; i < times; ++i)
                names += u32(quint32(name.size() * 2)) + utf16(name);
        }
        bytes += block(0x96, names);
    }
    return bytes;
}

// Writes each entry into dir; returns the first entry it could not write, or an empty string.
inline QString write(const QString &dir, const QStringList &entries)
{
    for (const QString &entry : entries) {
        bool done = false;
        if (entry.endsWith(QLatin1Char('/'))) {
            done = QDir(dir).mkpath(entry.chopped(1));
        } else if (entry.endsWith(QLatin1Char('|'))) {
            done
                = ::mkfifo(QFile::encodeName(dir + QLatin1Char('/') + entry.chopped(1)).constData(),
                      0600)
                == 0;
        } else if (entry.contains(QLatin1String("->"))) {
            done = QFile::link(entry.section(QLatin1String("->"), 1),
                dir + QLatin1Char('/') + entry.section(QLatin1String("->"), 0, 0));
        } else if (entry.contains(QLatin1Char('='))) {
            const QString path = dir + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
            const QString value = entry.section(QLatin1Char('='), 1);
            const QByteArray bytes = contents(value.section(QLatin1Char('@'), 0, 0));
            done = !bytes.isNull() && writeFile(path, bytes);
            if (done && value.contains(QLatin1Char('@'))) {
                const QString time = value.section(QLatin1Char('@'), 1);
                const struct timespec times[2]
                    = { { time_t(time.section(QLatin1Char('.'), 0, 0).toLongLong()),
                            time.section(QLatin1Char('.'), 1)
                                .leftJustified(9, QLatin1Char('0'))
                                .toLong() },
                          { time_t(time.section(QLatin1Char('.'), 0, 0).toLongLong()),
                              time.section(QLatin1Char('.'), 1)
                                  .leftJustified(9, QLatin1Char('0'))
                                  .toLong() } };
                done = ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
            }
        }
        if (!done)
            return entry;
    }
    return QString();
}

} // namespace fixturefiles

#endif // CORVESSA_FIXTUREFILES_H
