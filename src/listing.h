// SPDX-License-Identifier: BSD-3-Clause
// The directory listing of the translation loading, internal to the library and its tools.
#ifndef CORVESSA_LISTING_H
#define CORVESSA_LISTING_H

#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace corvessa {

// Lists the files named *.qm (any letter case) of the directory at absolutePath, hidden files
// and directories left out, newest first and in name order among equal times: exactly
// QDir::entryInfoList(QStringList("*.qm"), QDir::Files | QDir::NoDotAndDotDot, QDir::Time).
QFileInfoList listTranslationFiles(const QString &absolutePath);

} // namespace corvessa

#endif // CORVESSA_LISTING_H
