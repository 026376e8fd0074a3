// SPDX-License-Identifier: BSD-3-Clause
// Builders for hand-made .qm files, and lookups that exercise a loaded catalogue.
#ifndef CORVESSA_QMBYTES_H
#define CORVESSA_QMBYTES_H

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>

#include <initializer_list>

namespace qmbytes {

inline QByteArray u32(quint32 v)
{
    const char b[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    return QByteArray(b, 4);
}

inline QByteArray u16(quint16 v)
{
    const char b[2] = { char(v >> 8), char(v) };
    return QByteArray(b, 2);
}

inline QByteArray magic()
{
    return QByteArray::fromHex("3CB86418CAEF9C95CD211CBF60A1BDDD");
}

inline QByteArray block(uchar tag, const QByteArray &payload)
{
    return char(tag) + u32(quint32(payload.size())) + payload;
}

inline QByteArray file(std::initializer_list<QByteArray> blocks)
{
    QByteArray bytes = magic();
    for (const QByteArray &b : blocks)
        bytes += b;
    return bytes;
}

// A record of a message: a tag and a length-prefixed payload.
inline QByteArray record(uchar tag, const QByteArray &payload)
{
    return char(tag) + u32(quint32(payload.size())) + payload;
}

inline QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes += u16(c.unicode());
    return bytes;
}

// The hash QTranslator looks messages up by.
inline quint32 elfHash(const QByteArray &text)
{
    quint32 h = 0;
    for (uchar c : text) {
        h = (h << 4) + c;
        const quint32 g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h ? h : 1;
}

// A message translating source in context, in lrelease's record order.
inline QByteArray message(
    const QByteArray &context, const QByteArray &source, const QString &translation)
{
    return record(3, utf16(translation)) + record(8, QByteArray()) + record(6, source)
        + record(7, context) + char(1);
}

inline QByteArray hashes(std::initializer_list<std::pair<quint32, quint32>> entries)
{
    QByteArray bytes;
    for (const auto &e : entries)
        bytes += u32(e.first) + u32(e.second);
    return bytes;
}

// A sound catalogue of one message: "C" / "x" -> "X".
inline QByteArray minimal()
{
    return file({ block(0x42, hashes({ { elfHash("x"), 0 } })),
        block(0x69, message("C", "x", QStringLiteral("X"))) });
}

// A sound catalogue of one message, "Files" / source ("Open") -> "Открыть", whose hash table
// has run entries of the hash of source, all pointing at it: a lookup of source in another
// context walks every one of them and finds nothing.
inline QByteArray hashRun(int run, const QByteArray &source = "Open")
{
    const QByteArray messages = record(3, utf16(QStringLiteral("Открыть"))) + record(6, source)
        + record(7, "Files") + char(1);
    QByteArray table;
    table.reserve(8 * run);
    for (int i = 0; i < run; ++i)
        table += u32(elfHash(source)) + u32(0);
    return file({ block(0x42, table), block(0x69, messages) });
}

// Looks up, through every installed translator, every kind of message a catalogue may hold
// and some it does not: a damaged catalogue that reads out of bounds or loops shows up here.
inline void lookUpEverything()
{
    static const char *const contexts[]
        = { "C", "Files", "", "Context1", "Context34", "Fixture", "Nope" };
    static const char *const sources[]
        = { "x", "%n file(s)", "Open", "No context", "text", "whoami", "missing" };
    for (const char *context : contexts)
        for (const char *source : sources)
            for (const char *comment : { static_cast<const char *>(nullptr), "verb" })
                for (int n : { -1, 1, 3, 11, 1000000 })
                    QCoreApplication::translate(context, source, comment, n);
}

// Installs translator, looks everything up and asks what else a host may ask of it.
inline void exercise(QTranslator &translator)
{
    QCoreApplication::installTranslator(&translator);
    lookUpEverything();
    translator.isEmpty();
    translator.language();
    QCoreApplication::removeTranslator(&translator);
}

struct Message
{
    QByteArray context, source, comment;
};

inline quint32 readU32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// The context, source and comment of every hash entry's message, read with bounds checks of
// their own, so that a harness or test never trusts what it feeds to Qt.
inline QList<Message> messagesOf(const uchar *data, size_t size)
{
    const uchar *hashes = nullptr, *messages = nullptr;
    size_t hashesSize = 0, messagesSize = 0;
    for (size_t at = 16; at + 5 <= size;) {
        const quint32 length = readU32(data + at + 1);
        if (length > size - at - 5)
            break;
        if (data[at] == 0x42) {
            hashes = data + at + 5;
            hashesSize = length;
        } else if (data[at] == 0x69) {
            messages = data + at + 5;
            messagesSize = length;
        }
        at += 5 + length;
    }
    QList<Message> found;
    for (size_t entry = 0; hashes && messages && entry + 8 <= hashesSize; entry += 8) {
        Message m;
        for (size_t at = readU32(hashes + entry + 4); at < messagesSize;) {
            const uchar tag = messages[at++];
            if (tag == 1) {
                found.append(m);
                break;
            }
            if (at + 4 > messagesSize)
                break;
            const quint32 length = readU32(messages + at);
            at += 4;
            if (tag == 5)
                continue;
            if (length == 0xFFFFFFFFu && tag == 3)
                continue;
            if (length > messagesSize - at)
                break;
            const QByteArray text(reinterpret_cast<const char *>(messages + at), int(length));
            if (tag == 6)
                m.source = text;
            else if (tag == 7)
                m.context = text;
            else if (tag == 8)
                m.comment = text;
            at += length;
        }
    }
    return found;
}

// The names of the catalogues a file depends on, in order, every Dependencies block's.
inline QStringList dependenciesOf(const uchar *data, size_t size)
{
    QStringList names;
    for (size_t at = 16; at + 5 <= size;) {
        const quint32 length = readU32(data + at + 1);
        if (data[at] == 0 || length == 0 || length > size - at - 5)
            break;
        for (size_t pos = at + 5; data[at] == 0x96 && pos + 4 <= at + 5 + length;) {
            const quint32 bytes = readU32(data + pos);
            pos += 4;
            if (bytes == 0xFFFFFFFFu || bytes > at + 5 + length - pos)
                break;
            QString name;
            for (quint32 i = 0; i + 1 < bytes; i += 2)
                name += QChar(ushort(data[pos + i] << 8 | data[pos + i + 1]));
            names.append(name);
            pos += bytes;
        }
        at += 5 + length;
    }
    return names;
}

} // namespace qmbytes

#endif // CORVESSA_QMBYTES_H
