// SPDX-License-Identifier: BSD-3-Clause
// The structure check as the tests, fuzzers and benchmarks call it.
#ifndef CORVESSA_QMCHECKS_H
#define CORVESSA_QMCHECKS_H

#include "fileaccess_p.h"
#include "guardedbytes.h"
#include "qmcheck_p.h"

#include <QtCore/QFileInfo>

// Checks bytes against an inaccessible page, so that a read even one byte past them faults at
// once, in the check as in Qt, which no sanitizer instruments.
inline QString checkGuarded(const uchar *data, size_t size, QStringList *dependencies = nullptr)
{
    const GuardedBytes guarded(data, size);
    return corvessa::checkTranslationData(guarded.data(), guarded.size(), dependencies);
}

inline QString checkGuarded(const QByteArray &bytes, QStringList *dependencies = nullptr)
{
    return checkGuarded(
        reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()), dependencies);
}

// Checks the file at path and every catalogue it depends on, resolved under directory, as
// loadLanguage() checks a file it lists.
inline QString checkFile(const QString &path, const QString &directory)
{
    corvessa::TranslationFile file;
    return corvessa::readTranslationFile(path, directory, &file);
}

#endif // CORVESSA_QMCHECKS_H
