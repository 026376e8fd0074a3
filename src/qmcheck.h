// SPDX-License-Identifier: BSD-3-Clause
// Structure check of Qt translation files (.qm), internal to the library and its tools.
//
// QTranslator trusts almost everything inside a .qm file: a damaged file loads and then makes
// a later QCoreApplication::translate() read out of bounds, loop or divide by zero, a file
// that depends on itself makes load() recurse until the stack overflows, and a few small files
// that name each other many times make it create translators until memory runs out. The check
// refuses exactly what can make Qt read outside the file, loop, recurse or exhaust memory, and
// accepts everything else Qt reads safely, which includes everything lrelease writes without
// -compress.
#ifndef CORVESSA_QMCHECK_H
#define CORVESSA_QMCHECK_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace corvessa {

// At most this many translators for one file, the file itself and every dependency counted
// each time it is named. Real meta catalogues name a handful.
constexpr int maxCatalogues = 64;

// At most this many bytes of language tag. Qt copies the tag into every translator of the
// tree; real tags ("pt_BR", "zh_Hant_TW") are a few bytes.
constexpr int maxLanguageLength = 64;

// Returns the file that QTranslator::load(fileName, directory) with the default delimiters and
// suffix opens: fileName + ".qm" when that is a readable file, else fileName, else the same
// for fileName cut at its last '_' or '.', and so on. Returns an empty string when there is none.
QString resolveTranslationFile(const QString &fileName, const QString &directory);

// Checks the bytes of one .qm file on their own. Returns an empty string when they are sound,
// otherwise why not. The names of the catalogues it depends on are appended to dependencies.
QString checkTranslationData(const uchar *data, qint64 size, QStringList *dependencies);

// A translation file read for loading: the bytes that were checked, to be handed to
// QTranslator::load(data, len, directory) and kept as long as that translator lives.
struct TranslationFile
{
    QString path; // the file found, empty when there is none
    QByteArray bytes;
};

// Finds the file that QTranslator::load(fileName, directory) would open (a candidate that
// exists but cannot be opened is refused, not passed over), reads it once, and checks those
// bytes and every catalogue they depend on, resolved under directory as Qt resolves them
// (a name beginning with ':' in the resources). Returns an empty string when all are sound,
// otherwise why not.
QString readTranslationFile(
    const QString &fileName, const QString &directory, TranslationFile *file);

// Checks the file at path and every catalogue it depends on, resolved under directory, as
// readTranslationFile() does.
QString checkTranslationFile(const QString &path, const QString &directory);

} // namespace corvessa

#endif // CORVESSA_QMCHECK_H
