// SPDX-License-Identifier: BSD-3-Clause
// Structure check of Qt translation files (.qm), internal to the library and its tools.
//
// QTranslator trusts almost everything inside a .qm file: a damaged file loads and then makes
// a later QCoreApplication::translate() read out of bounds, loop or divide by zero, and a file
// that depends on itself makes load() recurse until the stack overflows. The check accepts
// exactly the files whose every lookup stays inside the file, which includes everything
// lrelease writes without -compress.
#ifndef CORVESSA_QMCHECK_H
#define CORVESSA_QMCHECK_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa {

// Returns the file that QTranslator::load(fileName, directory) with the default delimiters and
// suffix opens: fileName + ".qm" when that is a readable file, else fileName, else the same
// for fileName cut at its last '_' or '.', and so on. Returns an empty string when there is none.
QString resolveTranslationFile(const QString &fileName, const QString &directory);

// Checks the bytes of one .qm file. Returns an empty string when they are sound, otherwise
// why not. The names of the catalogues it depends on are appended to dependencies.
QString checkTranslationData(const uchar *data, qint64 size, QStringList *dependencies);

// Checks the file at path and, recursively, every catalogue it depends on, resolved under
// directory as QTranslator resolves them. Returns an empty string when all are sound,
// otherwise why not. The file is mapped, not read into memory.
QString checkTranslationFile(const QString &path, const QString &directory);

// Finds the file that QTranslator::load(fileName, directory) opens, as
// resolveTranslationFile() does but by opening the candidates, and checks it as
// checkTranslationFile() does. Sets resolved to that file, or empty when there is none (which
// is a problem too). Returns an empty string when it and its dependencies are sound.
QString checkTranslationFileToLoad(
    const QString &fileName, const QString &directory, QString *resolved);

} // namespace corvessa

#endif // CORVESSA_QMCHECK_H
