// SPDX-License-Identifier: BSD-3-Clause
#include "qmwrite_p.h"

#include "qmblocks_p.h"

#include <QtCore/QtEndian>

namespace corvessa {

using namespace qm; // the tags

// Builds the file in memory from front to back: the magic number, the language block unless
// language is empty, then one block holding the names in list order.
QByteArray dependentCatalogue(const QString &language, const QStringList &dependencies)
{
    QByteArray bytes(reinterpret_cast<const char *>(magic), sizeof magic);
    if (!language.isEmpty())
        appendBlock(&bytes, Language, language.toUtf8());
    QByteArray names;
    for (const QString &name : dependencies) {
        // A QDataStream string: its byte length, then UTF-16 big-endian.
        uchar length[4];
        // size() counts UTF-16 units, so a surrogate pair counts as two: "qt_ru" gives length 10
        // and takes 14 bytes with its prefix.
        qToBigEndian<quint32>(quint32(2 * name.size()), length);
        names.append(reinterpret_cast<const char *>(length), sizeof length);
        for (QChar c : name) {
            uchar unit[2];
            qToBigEndian<quint16>(c.unicode(), unit);
            names.append(reinterpret_cast<const char *>(unit), sizeof unit);
        }
    }
    // Empty only when the list is: even an empty name adds its four length bytes.
    if (!names.isEmpty())
        appendBlock(&bytes, Dependencies, names);
    return bytes;
}

} // namespace corvessa
