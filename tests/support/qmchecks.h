// SPDX-License-Identifier: BSD-3-Clause
// The structure check as the tests, fuzzers and benchmarks call it.
#ifndef CORVESSA_QMCHECKS_H
#define CORVESSA_QMCHECKS_H

#include "fileaccess_p.h"
#include "guardedbytes.h"
#include "qmcheck_p.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaType>

// Refusals compared by QCOMPARE print their kind and text.
Q_DECLARE_METATYPE(corvessa::Refusal)
Q_DECLARE_METATYPE(corvessa::Refusal::Kind)
namespace corvessa {
inline char *toString(const Refusal &refusal)
{
    return qstrdup(qPrintable(QStringLiteral("%1: %2").arg(
        QLatin1String(Refusal::code(refusal.kind())), refusal.text())));
}
} // namespace corvessa

// Checks bytes against an inaccessible page, so that a read even one byte past them faults at
// once, in the check as in Qt, which no sanitizer instruments.
inline corvessa::Refusal checkGuarded(
    const uchar *data, size_t size, QStringList *dependencies = nullptr)
{
    const GuardedBytes guarded(data, size);
    return corvessa::checkTranslationData(guarded.data(), guarded.size(), dependencies);
}

inline corvessa::Refusal checkGuarded(const QByteArray &bytes, QStringList *dependencies = nullptr)
{
    return checkGuarded(
        reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()), dependencies);
}

// A translation file read for loading: the file found, and the bytes that were checked.
struct TranslationFile
{
    QString path; // empty when there is none
    QByteArray bytes;
};

// Finds the file that QTranslator::load(fileName, directory) would open, reads it once, and
// checks those bytes and every catalogue they depend on, as a load does. Returns no refusal
// when all are sound, otherwise why not.
inline corvessa::Refusal readTranslationFile(
    const QString &fileName, const QString &directory, TranslationFile *file)
{
    corvessa::CatalogueGraph graph;
    corvessa::CatalogueReader reader(directory, graph);
    int read = -1;
    *file = TranslationFile();
    corvessa::Refusal problem = reader.read(fileName, &read, &file->path);
    if (!problem)
        problem = corvessa::TreeChecker(reader, graph).check(read);
    if (!problem)
        file->bytes = QByteArray(graph[read].bytes.constData(), graph[read].bytes.size());
    return problem;
}

// Checks the file at path and every catalogue it depends on, resolved under directory, as
// loadLanguage() checks a file it lists.
inline corvessa::Refusal checkFile(const QString &path, const QString &directory)
{
    TranslationFile file;
    return readTranslationFile(path, directory, &file);
}

#endif // CORVESSA_QMCHECKS_H
