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
    if (corvessa::checkTranslationData(guarded.data(), guarded.size(), &dependencies))
        return 0;
    // Dependencies are files beside the catalogue on disk; the file tests cover them.
    if (!dependencies.isEmpty())
        return 0;

    QTranslator translator;
    if (!translator.load(guarded.data(), guarded.size()))
        return 0;
    qmbytes::exercise(translator);
    QCoreApplication::installTranslator(&translator);
    for (const qmbytes::Message &m : qmbytes::messagesOf(data, size)) {
        for (int n : { -1, 1, 2, 5 }) {
            QCoreApplication::translate(m.context.constData(), m.source.constData(),
                m.comment.isEmpty() ? nullptr : m.comment.constData(), n);
        }
    }
    QCoreApplication::removeTranslator(&translator);
    return 0;
}
