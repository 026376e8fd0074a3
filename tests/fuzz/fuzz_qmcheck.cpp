// SPDX-License-Identifier: BSD-3-Clause
// The structure check on arbitrary bytes. Whatever it passes is loaded into a translator,
// installed, and asked for every message the file holds and for messages it does not hold:
// AddressSanitizer and the run's time limit catch a lookup that reads outside the bytes or
// never ends.

#include "fuzzsupport.h"
#include "guardedbytes.h"
#include "qmbytes.h"
#include "qmcheck_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QTranslator>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct Message
{
    QByteArray context, source, comment;
};

quint32 readU32(const uint8_t *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// The context, source and comment of every hash entry's message, read with bounds checks of
// its own, so that the harness never trusts what it feeds to Qt.
std::vector<Message> messagesOf(const uint8_t *data, size_t size)
{
    const uint8_t *hashes = nullptr, *messages = nullptr;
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
    std::vector<Message> found;
    for (size_t entry = 0; hashes && messages && entry + 8 <= hashesSize; entry += 8) {
        Message m;
        for (size_t at = readU32(hashes + entry + 4); at < messagesSize;) {
            const uint8_t tag = messages[at++];
            if (tag == 1) {
                found.push_back(m);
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeApplication("fuzz_qmcheck");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    // libFuzzer's copy of the input is on the heap, where a read a few bytes past it goes
    // unseen in Qt, which is not instrumented: both read the bytes against an inaccessible page.
    const GuardedBytes guarded(data, size);
    QStringList dependencies;
    if (!corvessa::checkTranslationData(guarded.data(), guarded.size(), &dependencies).isEmpty())
        return 0;
    // Dependencies are files beside the catalogue on disk; the file tests cover them.
    if (!dependencies.isEmpty())
        return 0;

    QTranslator translator;
    if (!translator.load(guarded.data(), guarded.size()))
        return 0;
    qmbytes::exercise(translator);
    QCoreApplication::installTranslator(&translator);
    for (const Message &m : messagesOf(data, size)) {
        for (int n : { -1, 1, 2, 5 }) {
            QCoreApplication::translate(m.context.constData(), m.source.constData(),
                m.comment.isEmpty() ? nullptr : m.comment.constData(), n);
        }
    }
    QCoreApplication::removeTranslator(&translator);
    return 0;
}
