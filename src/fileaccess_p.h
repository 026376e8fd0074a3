// SPDX-License-Identifier: BSD-3-Clause
// File access for loading translation files from a directory. Private: not installed.
#ifndef CORVESSA_FILEACCESS_P_H
#define CORVESSA_FILEACCESS_P_H

#include "qmcheck_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace corvessa {

// A read-only mapping of a file, which lives as long as a translator reads it.
struct FileMapping;

// The largest file a load reads, checked before it is read: far above any real catalogue
// (Debian's largest Qt catalogue is 324 KB), and far below what Qt 5's int lengths hold.
constexpr qint64 maxFileSize = qint64(16) << 20;
// What one loadLanguage() call may read from disk, every distinct file counted once.
constexpr qint64 maxLoadBytes = qint64(256) << 20;
// The most times a dependency's name is cut at '_' or '.' in the search for its file, as
// QTranslator::load() cuts it: Qt's own names need two ("qtbase_pt_BR" to "qtbase").
constexpr int maxNameCuts = 16;
// The most candidates one load looks for in vain while it resolves dependencies.
constexpr int maxFailedCandidates = 4096;

// A file as one load sees it: its bytes, and, for a file that only root can change, the
// read-only mapping that holds them.
struct ReadFile
{
    QString path; // the name that led to the file
    QByteArray bytes;
    QString identity; // the same for every name that leads to one file
    QSharedPointer<const FileMapping> mapping; // set when bytes lie in a mapping of the file
};

// One load's access to the files of a directory: its listing, the files found as
// QTranslator::load(name, directory) finds them, and the catalogues they depend on. Each
// distinct file is opened and read once for the whole load, whichever name leads to it.
class LoadFiles : public CatalogueSource
{
public:
    explicit LoadFiles(const QString &absolutePath);
    ~LoadFiles();
    LoadFiles(const LoadFiles &) = delete;
    LoadFiles &operator=(const LoadFiles &) = delete;

    // The files named *.qm (any letter case), hidden files and directories left out, newest
    // first and in name order among equal times: exactly QDir::entryInfoList(
    // QStringList("*.qm"), QDir::Files | QDir::NoDotAndDotDot, QDir::Time). Unless everyFile,
    // names that do not contain suffix (letter case ignored) are left out before anything
    // else is looked at.
    QStringList list(const QString &suffix, bool everyFile);

    // Finds the file that QTranslator::load(fileName, directory) opens, as Qt finds it (a
    // readable regular file), and reads it. A candidate that is there but cannot be opened
    // now is refused, not passed over. Returns why not, or an empty string.
    QString read(const QString &fileName, ReadFile *file);

    // A dependency name, resolved under the directory by the very calls QTranslator makes
    // (a name beginning with ':' in the resources) and read as read() reads.
    QString fetch(const QString &name, Catalogue *catalogue) override;

    // The mapping that holds a file's bytes, if they lie in one.
    QSharedPointer<const FileMapping> mappingOf(const QString &identity) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A translation file read for loading: the bytes that were checked, to be handed to
// QTranslator::load(data, len, directory) and kept as long as that translator lives.
struct TranslationFile
{
    QString path; // the file found, empty when there is none
    QByteArray bytes;
};

// Finds the file that QTranslator::load(fileName, directory) would open, reads it once, and
// checks those bytes and every catalogue they depend on. Returns an empty string when all are
// sound, otherwise why not.
QString readTranslationFile(
    const QString &fileName, const QString &directory, TranslationFile *file);

} // namespace corvessa

#endif // CORVESSA_FILEACCESS_P_H
