// SPDX-License-Identifier: BSD-3-Clause
// File access for loading translation files from a directory. Private: not installed.
#ifndef CORVESSA_FILEACCESS_P_H
#define CORVESSA_FILEACCESS_P_H

#include "qmcheck_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace corvessa {

// Lists the files named *.qm (any letter case) of the directory at absolutePath, hidden files
// and directories left out, newest first and in name order among equal times: exactly
// QDir::entryInfoList(QStringList("*.qm"), QDir::Files | QDir::NoDotAndDotDot, QDir::Time).
QFileInfoList listTranslationFiles(const QString &absolutePath);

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

} // namespace corvessa

#endif // CORVESSA_FILEACCESS_P_H
