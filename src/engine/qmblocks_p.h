// SPDX-License-Identifier: BSD-3-Clause
// The blocks of a .qm file as QTranslator reads them: the one reader of them that the check,
// the layout, the copy without dependencies and the catalogues that tools write all use.
// Private: not installed.
#ifndef CORVESSA_QMBLOCKS_P_H
#define CORVESSA_QMBLOCKS_P_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtEndian>

namespace corvessa {
namespace qm {

constexpr uchar magic[16] = { 0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21, 0x1C,
    0xBF, 0x60, 0xA1, 0xBD, 0xDD };

enum Tag : uchar {
    Contexts = 0x2F,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xA7,
};

inline quint32 u32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}

inline quint16 u16(const uchar *p)
{
    return qFromBigEndian<quint16>(p);
}

struct Block
{
    uchar tag = 0;
    const uchar *data = nullptr; // the payload, after the five bytes of the header
    quint32 size = 0;
    bool present = false;
};

/*
 * Walks the blocks of data as QTranslator does: it reads a header while more than a header's
 * five bytes remain after the magic number, and stops at tag 0 or length 0. visit(block) is
 * called for each block in turn and returns false to stop. Returns the offset of a block that
 * runs past the end of data, where the walk stops, or 0 when every block it met lies inside.
 */
template <typename Visit> quint64 forEachBlock(const uchar *data, quint64 size, Visit visit)
{
    for (quint64 pos = sizeof magic; size - pos > 5;) {
        const uchar tag = data[pos];
        const quint32 length = u32(data + pos + 1);
        if (tag == 0 || length == 0)
            return 0;
        if (length > size - pos - 5)
            return pos;
        if (!visit(Block { tag, data + pos + 5, length, true }))
            return 0;
        pos += 5 + quint64(length);
    }
    return 0;
}

// A name of a Dependencies block: length UTF-16 units, big-endian, at data.
inline QString utf16Name(const uchar *data, int length)
{
    QString name(length, Qt::Uninitialized);
    QChar *out = name.data();
    for (int i = 0; i < length; ++i)
        out[i] = QChar(u16(data + 2 * i));
    return name;
}

// Appends a block of tag with payload, as lrelease writes it.
inline void appendBlock(QByteArray *bytes, uchar tag, const QByteArray &payload)
{
    uchar header[5] = { tag };
    qToBigEndian<quint32>(quint32(payload.size()), header + 1);
    bytes->append(reinterpret_cast<const char *>(header), sizeof header);
    bytes->append(payload);
}

} // namespace qm
} // namespace corvessa

#endif // CORVESSA_QMBLOCKS_P_H
