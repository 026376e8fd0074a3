// SPDX-License-Identifier: BSD-3-Clause
// File access for loading translation files from a directory. Private: not installed.
//
// fileaccess.cpp finds files as QTranslator::load() finds them and holds the bounds of what a
// load reads; listing.cpp lists a directory as QDir lists it; the system's own calls, which
// read a file once it is found, are in fileaccess_unix.cpp or, elsewhere, fileaccess_qt.cpp.
#ifndef CORVESSA_FILEACCESS_P_H
#define CORVESSA_FILEACCESS_P_H

#include "cataloguegraph_p.h"
#include "qmcheck_p.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <memory>

#ifdef Q_OS_UNIX
struct stat;
#endif

namespace corvessa {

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

// What a look at one candidate of QTranslator::load()'s search finds.
enum class Found {
    Missing, // no regular file: QTranslator passes over the candidate
    NotAllowed, // a file this process may not read: QTranslator passes over it too
    Failed, // it is there and cannot be read: refused
    Read,
};

// What is known of a candidate before it is opened.
enum class Entry {
    Unknown, // nothing: it is looked at before it is opened, as QTranslator does
    FileOrLink, // a regular file or a link to one, whichever
    RegularFile, // listed as a regular file itself
    LinkToFile, // listed as a symbolic link to a regular file
};

// What a listing knows of a directory's entries besides the names it gives.
struct Listing
{
    bool complete = false; // every entry was seen, and what follows holds
    QSet<QString> doubleQmNames; // the entries that are a listed name with ".qm" after it
    QHash<QString, Entry> files; // the names listed, each a regular file or a link to one
};

// The files named *.qm (any letter case), hidden files and directories left out, newest first
// and in name order among equal times: exactly QDir::entryInfoList(QStringList("*.qm"),
// QDir::Files | QDir::NoDotAndDotDot, QDir::Time). Unless everyFile, names that do not contain
// suffix (letter case ignored) are left out before anything else is looked at. directoryFd is
// the directory open for reading, or -1.
QStringList listDirectory(const QString &absolutePath, int directoryFd, const QString &suffix,
    bool everyFile, Listing *listing);

// QDir(path).absolutePath(): the one name of a directory that a load lists, loads from and
// reports, so that a path such as "dir/link/../real", which the kernel and QDir's cleaning
// resolve differently, names one directory for all.
QString absoluteDirectory(const QString &path);

// QFile::encodeName() and decodeName() of a part of a string or of a name's bytes, with no
// string or array made for the part itself.
inline QByteArray encodedName(QStringView name)
{
#ifdef Q_OS_DARWIN
    return QFile::encodeName(name.toString());
#else
    return name.toLocal8Bit();
#endif
}

inline QString decodedName(const char *bytes, int length)
{
#ifdef Q_OS_DARWIN
    return QFile::decodeName(QByteArray(bytes, length));
#else
    return QString::fromLocal8Bit(bytes, length);
#endif
}

// The directory's path with a '/' after it, which the path of each of its files begins with.
inline QString directoryPrefix(const QString &absolutePath)
{
    return absolutePath.endsWith(QLatin1Char('/')) ? absolutePath : absolutePath + QLatin1Char('/');
}

// The system's side of reading the files of one directory (fileaccess_unix.cpp or
// fileaccess_qt.cpp).
class DiskDirectory
{
public:
    explicit DiskDirectory(const QString &absolutePath);
    ~DiskDirectory();
    DiskDirectory(const DiskDirectory &) = delete;
    DiskDirectory &operator=(const DiskDirectory &) = delete;

    // The directory open for reading, for the listing, or -1.
    int fd() const { return m_fd; }
    // directoryPrefix() of the directory.
    const QString &prefix() const { return m_prefix; }

    // A candidate opened for reading.
    struct Opened
    {
        FileId id;
        QString canonicalPath; // for a system without inodes, which names the file instead
        qint64 size = 0;
        int fd = -1;
        bool mappable = false; // root alone can change it and where it lies
    };
    // Looks at the candidate at path as QTranslator does (unless the listing saw it) and opens
    // it.
    Found open(const QString &path, Entry entry, Opened *opened, Refusal *problem);
    // Reads the opened file, which this closes, into file: its bytes, or a mapping of them.
    Refusal take(Opened *opened, const QString &path, CatalogueFile *file);
    // Closes an opened file that is not read.
    void close(Opened *opened);

private:
    bool keptOwners(int fd, quint64 device);
#ifdef Q_OS_UNIX
    bool mappable(int fd, const struct ::stat &status, int at, const QByteArray &native,
        bool inDirectory, Entry entry);
#endif

    QString m_prefix;
    int m_fd = -1;
    int m_trusted = -1; // whether root alone can change the directory, once known
    int m_keptOwners = -1; // whether its file system's owners are the kernel's, once known
    quint64 m_device = 0; // the directory's, once m_keptOwners is known
    bool m_runAsRoot = false; // asked once a load: a process may give root up between loads
};

// One load's reader of the files of a directory into a graph: its listing, the files found as
// QTranslator::load(name, directory) finds them, and the catalogues they depend on. Each
// distinct file is opened and read once for the whole load, whichever name leads to it, and
// every read is held to the same bounds.
class CatalogueReader : public CatalogueSource
{
public:
    CatalogueReader(const QString &absolutePath, CatalogueGraph &graph);

    // The directory's listing (see listDirectory()), which later reads rely on.
    QStringList list(const QString &suffix, bool everyFile);

    // Finds the file that QTranslator::load(fileName, directory) opens, as Qt finds it (a
    // readable regular file), and reads it as file. A candidate that is there but cannot be
    // opened now is refused, not passed over. Returns why not, or no refusal; with path, the
    // candidate found.
    Refusal read(const QString &fileName, int *file, QString *path = nullptr);

    // A dependency name, resolved under the directory by the very calls QTranslator makes (a
    // name beginning with ':' in the resources) and read as read() reads. Each name is
    // resolved once.
    Refusal fetch(const QString &name, int *file) override;
    // In the resources, the part of a set of the translations helper that names Qt's catalogues
    // of a language in the system (see setparts_p.h): a language loads without them.
    bool optional(const QString &name) const override;

private:
    Found readDisk(const QString &path, Entry entry, int *file, Refusal *problem);
    Found readResource(const QString &path, int *file, Refusal *problem);
    Found known(int file, Refusal *problem) const;
    Refusal admit(const QString &path, qint64 size);
    int refuse(const FileId &id, const Refusal &problem);

    CatalogueGraph &m_graph;
    QString m_directory;
    DiskDirectory m_disk;
    Listing m_listing;
    struct Resolved
    {
        int file = -1;
        Refusal problem;
    };
    QHash<QString, Resolved> m_resolved; // dependency name -> its file
    qint64 m_bytesRead = 0;
    int m_failedCandidates = 0; // of the dependencies resolved so far
};

} // namespace corvessa

#endif // CORVESSA_FILEACCESS_P_H
