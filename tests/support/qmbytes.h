// SPDX-License-Identifier: BSD-3-Clause
// Builders for hand-made .qm files, and lookups that exercise a loaded catalogue.
#ifndef CORVESSA_QMBYTES_H
#define CORVESSA_QMBYTES_H

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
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

} // namespace qmbytes

#endif // CORVESSA_QMBYTES_H
