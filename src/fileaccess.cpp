// SPDX-License-Identifier: BSD-3-Clause
// File access for loading: listing a directory as QDir lists it, finding a file as
// QTranslator::load(name, directory) finds it, reading it once, and handing the check the
// catalogues a file depends on.

#include "fileaccess_p.h"

#include "textmatch_p.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif
#include <time.h>
#include <unistd.h>
#endif

namespace corvessa {

// A read-only mapping of a file, unmapped when the last translator that reads it goes.
struct FileMapping
{
    FileMapping(void *address, size_t length)
        : address(address)
        , length(length)
    {
    }
    void *address;
    size_t length;
    ~FileMapping()
    {
#ifdef Q_OS_UNIX
        ::munmap(address, length);
#endif
    }
};

namespace {

QStringList qtListing(const QString &absolutePath)
{
    return QDir(absolutePath)
        .entryList(
            QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

enum class Found {
    Missing, // no readable regular file: QTranslator passes over such a candidate
    Failed, // it is there and cannot be read: refused
    Read,
};

#ifdef Q_OS_UNIX
// Whether a name matches the filter "*.qm" as QDir applies it: letter case ignored, and names
// that begin with a dot are hidden.
bool isListedName(const char *name, size_t length)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    return name[0] != '.' && length >= 3 && name[length - 3] == '.'
        && lower(name[length - 2]) == 'q' && lower(name[length - 1]) == 'm';
}

// A name that the first candidate of QTranslator::load(), name + ".qm", can stand for: one of
// the listed names with ".qm" after it.
bool isDoubleQmName(const char *name, size_t length)
{
    return length > 6 && std::memcmp(name + length - 3, ".qm", 3) == 0
        && isListedName(name, length - 3);
}

// Whether text, of ASCII bytes, contains part, letter case ignored, as containsIgnoringCase()
// answers for ASCII text: a test on the bytes of a directory entry, before any string is made.
bool asciiContainsIgnoringCase(const char *text, size_t length, const QByteArray &foldedPart)
{
    const size_t partLength = size_t(foldedPart.size());
    if (partLength == 0)
        return true;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    for (size_t start = 0; start + partLength <= length; ++start) {
        size_t i = 0;
        while (i < partLength && lower(text[start + i]) == foldedPart.at(int(i)))
            ++i;
        if (i == partLength)
            return true;
    }
    return false;
}

struct Closer
{
    int fd;
    ~Closer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether a directory can be changed by root alone: it and every directory above it belong
// to root and are writable by no one else, or are sticky (as /tmp is), so that no other user
// can rename or replace an entry of root's in them.
bool changedByRootAlone(int directory)
{
    int fd = ::dup(directory);
    for (int level = 0; fd >= 0 && level < 256; ++level) {
        const Closer closer { fd };
        struct stat status;
        if (::fstat(fd, &status) != 0 || status.st_uid != 0
            || ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX)))
            return false;
        struct stat parent;
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up < 0)
            return false;
        if (::fstat(up, &parent) != 0
            || (parent.st_dev == status.st_dev && parent.st_ino == status.st_ino)) {
            ::close(up);
            return parent.st_dev == status.st_dev && parent.st_ino == status.st_ino;
        }
        fd = up;
    }
    return false;
}

// Whether the file open at fd lies on a local filesystem whose owners the kernel keeps. A FUSE
// server, or a network filesystem's server, reports any owner it likes and can change the
// bytes under a mapping, which then faults the reader: files there are copied.
bool ownersKeptByKernel(int fd)
{
#ifdef Q_OS_LINUX
    struct statfs filesystem;
    if (::fstatfs(fd, &filesystem) != 0)
        return false;
    static const unsigned long local[] = {
        0xEF53, // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x01021994, // tmpfs
        0x858458F6, // ramfs
        0x73717368, // squashfs
        0xE0F5E1E2, // erofs
        0x794C7630, // overlay
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
    };
    const unsigned long type = static_cast<unsigned long>(filesystem.f_type) & 0xFFFFFFFFUL;
    return std::find(std::begin(local), std::end(local), type) != std::end(local);
#else
    Q_UNUSED(fd);
    return false;
#endif
}
#endif

} // namespace

struct LoadFiles::Private
{
    QString directory;
    QString prefix; // the directory with a '/' after it
    int fd = -1;
    QSet<QString> doubleQmNames; // the entries that are a listed name with ".qm" after it
    QSet<QString> listedFiles; // the listed names already looked at: regular files
    bool listed = false;
    bool rootDirectory = false; // the directory can be changed by root alone
    int rootDirectoryKnown = 0;
#ifdef Q_OS_UNIX
    bool runAsRoot = ::geteuid() == 0; // asked once: it cannot change during a load
#endif
    QHash<QString, ReadFile> files; // identity -> the file read
    QHash<QString, QString> problems; // identity -> why it cannot be read
    qint64 bytesRead = 0;
    int failedCandidates = 0; // of the dependencies resolved so far

    Found readOpened(
        int fd, const QString &path, bool trustedPlace, ReadFile *file, QString *problem);
    Found readCandidate(const QString &path, bool listedRegular, ReadFile *file, QString *problem);
    Found readResource(const QString &path, ReadFile *file, QString *problem);
};

LoadFiles::LoadFiles(const QString &absolutePath)
    : d(new Private)
{
    d->directory = absolutePath;
    d->prefix
        = absolutePath.endsWith(QLatin1Char('/')) ? absolutePath : absolutePath + QLatin1Char('/');
#ifdef Q_OS_UNIX
    if (!absolutePath.startsWith(QLatin1Char(':')))
        d->fd = ::open(
            QFile::encodeName(absolutePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

LoadFiles::~LoadFiles()
{
#ifdef Q_OS_UNIX
    if (d->fd >= 0)
        ::close(d->fd);
#endif
}

/*
 * QDir::Time converts both modification times of every comparison to local time (and glibc
 * looks at /etc/localtime for each), and QDir compiles its name filter into a regular
 * expression for every listing; together they cost far more than reading the directory. Its
 * order is that of the local wall-clock times in milliseconds (Qt compares the local date and
 * time as if they were UTC, so within the hour a clock is set back the order is not that of
 * the instants), then of the names, compared as QString::compare() does. So the directory is
 * read here: the names first, each entry that is wanted looked at once (following links, as
 * QDir does), its time converted once, and the entries sorted by that key. The order of the
 * wanted entries is their order in the whole listing. What Qt might treat otherwise goes to
 * QDir itself: the resources, a time before 1970 or after 2037, a name that does not convert
 * to text and back unchanged, a directory that cannot be read.
 */
QStringList LoadFiles::list(const QString &suffix, bool everyFile)
{
    d->listed = true;
    const auto wanted
        = [&](const QString &name) { return everyFile || containsIgnoringCase(name, suffix); };
    const auto fromQt = [&] {
        d->listed = false; // nothing is known of the entries but what QDir says
        d->doubleQmNames.clear();
        d->listedFiles.clear();
        QStringList names = qtListing(d->directory);
        names.erase(std::remove_if(names.begin(), names.end(),
                        [&](const QString &name) { return !wanted(name); }),
            names.end());
        return names;
    };
#ifdef Q_OS_UNIX
    if (d->fd < 0)
        return fromQt();
    DIR *directory = ::fdopendir(::dup(d->fd));
    if (!directory)
        return fromQt();
    struct DirCloser
    {
        DIR *directory;
        ~DirCloser() { ::closedir(directory); }
    } closer { directory };

    QByteArray foldedSuffix = suffix.toLatin1().toLower();
    bool asciiSuffix = true;
    for (QChar c : suffix)
        asciiSuffix = asciiSuffix && c.unicode() < 0x80;
    struct Key
    {
        qint64 wallClock; // local date and time in milliseconds
        QString name;
    };
    std::vector<Key> keys;
    ::tzset();
    while (const struct dirent *entry = ::readdir(directory)) {
        const size_t length = std::strlen(entry->d_name);
        if (isDoubleQmName(entry->d_name, length))
            d->doubleQmNames.insert(QFile::decodeName(QByteArray(entry->d_name, int(length))));
        if (!isListedName(entry->d_name, length))
            continue;
        bool ascii = true;
        for (size_t i = 0; i < length && ascii; ++i)
            ascii = uchar(entry->d_name[i]) < 0x80;
        // Most names of a large directory are not wanted: those are passed over on their
        // bytes, with no string made and nothing looked at.
        if (!everyFile && ascii && asciiSuffix
            && !asciiContainsIgnoringCase(entry->d_name, length, foldedSuffix))
            continue;
        const QByteArray raw = QByteArray::fromRawData(entry->d_name, int(length));
        const QString name = QFile::decodeName(raw);
        if (!wanted(name))
            continue;
        struct stat status;
        if (::fstatat(d->fd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue; // no file, or a link to none: QDir::Files leaves it out too
        struct tm local;
        if (status.st_mtim.tv_sec < 0 || status.st_mtim.tv_sec >= 0x7FFFFFFF
            || !::localtime_r(&status.st_mtim.tv_sec, &local) || QFile::encodeName(name) != raw)
            return fromQt();
        keys.push_back({ (qint64(status.st_mtim.tv_sec) + local.tm_gmtoff) * 1000
                + status.st_mtim.tv_nsec / 1000000,
            name });
        d->listedFiles.insert(name);
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.wallClock != b.wallClock)
            return a.wallClock > b.wallClock;
        return a.name.compare(b.name) < 0;
    });
    QStringList sorted;
    sorted.reserve(int(keys.size()));
    for (const Key &key : keys)
        sorted.append(key.name);
    return sorted;
#else
    return fromQt();
#endif
}

QString LoadFiles::read(const QString &fileName, ReadFile *file)
{
    // QTranslator::load(fileName, directory)'s search: fileName + ".qm", then fileName, then
    // the same for fileName cut at its last '_' or '.', and so on.
    QString problem;
    const bool relative = QFileInfo(fileName).isRelative();
    const bool listed = d->listed && relative;
    QString name = fileName;
    for (;;) {
        for (const QString &candidate : { name + QStringLiteral(".qm"), name }) {
            // The listing saw every entry: a name + ".qm" it did not see is no candidate, and
            // a listed name is known to be a regular file.
            const bool listedRegular = listed && d->listedFiles.contains(candidate);
            if (listed && candidate.size() > name.size() && name == fileName
                && !d->doubleQmNames.contains(candidate))
                continue;
            const QString path = relative ? d->prefix + candidate : candidate;
            switch (d->readCandidate(path, listedRegular, file, &problem)) {
            case Found::Missing:
                continue;
            case Found::Failed:
                file->path = path;
                return problem;
            case Found::Read:
                return QString();
            }
        }
        const int cut
            = qMax(name.lastIndexOf(QLatin1Char('_')), name.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return QStringLiteral("no file to load for %1").arg(fileName);
        name.truncate(cut);
    }
}

QString LoadFiles::fetch(const QString &name, Catalogue *catalogue)
{
    // The very calls of QTranslator::load(name, directory) for a dependency: a relative name
    // under the directory, each candidate looked at with QFileInfo, the same QString, so that
    // a name holding characters a file system treats otherwise (U+0000, a lone surrogate)
    // leads to the file Qt opens or to none.
    QString prefix;
    if (QFileInfo(name).isRelative() && !d->directory.isEmpty())
        prefix = d->prefix;
    QString problem;
    ReadFile file;
    QString stem = name;
    // Each candidate costs a look at the file system, and a name of many cuts many of them.
    for (int cuts = 0;; ++cuts) {
        if (cuts > maxNameCuts) {
            return QStringLiteral("no file to load for %1 within %2 cuts of its name")
                .arg(name)
                .arg(maxNameCuts);
        }
        for (const QString &candidate : { prefix + stem + QStringLiteral(".qm"), prefix + stem }) {
            if (d->failedCandidates >= maxFailedCandidates) {
                return QStringLiteral("passes the %1 candidates that one load looks for in vain")
                    .arg(maxFailedCandidates);
            }
            const QFileInfo info(candidate);
            if (!info.isReadable() || !info.isFile()) {
                ++d->failedCandidates;
                continue;
            }
            const Found found = candidate.startsWith(QLatin1Char(':'))
                ? d->readResource(candidate, &file, &problem)
                : d->readCandidate(candidate, true, &file, &problem);
            if (found == Found::Missing)
                return QStringLiteral("%1 changed while it was read").arg(candidate);
            catalogue->bytes = file.bytes;
            catalogue->identity = file.identity;
            return found == Found::Read ? QString() : problem;
        }
        const int cut
            = qMax(stem.lastIndexOf(QLatin1Char('_')), stem.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return QStringLiteral("no file to load for %1").arg(name);
        stem.truncate(cut);
    }
}

QSharedPointer<const FileMapping> LoadFiles::mappingOf(const QString &identity) const
{
    return d->files.value(identity).mapping;
}

Found LoadFiles::Private::readResource(const QString &path, ReadFile *file, QString *problem)
{
    // The resources: part of a binary, never replaced while the process runs.
    const QString identity = QDir::cleanPath(path);
    const auto known = files.constFind(identity);
    if (known != files.constEnd()) {
        *file = *known;
        file->path = path;
        return Found::Read;
    }
    file->path = path;
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 cannot be read").arg(path);
        return Found::Failed;
    }
    if (resource.size() > maxFileSize) {
        *problem = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(maxFileSize >> 20);
        return Found::Failed;
    }
    file->bytes = resource.readAll();
    file->identity = identity;
    file->mapping.reset();
    files.insert(identity, *file);
    return Found::Read;
}

Found LoadFiles::Private::readCandidate(
    const QString &path, bool listedRegular, ReadFile *file, QString *problem)
{
#ifdef Q_OS_UNIX
    // A file of the listed directory is reached through the directory that was listed, by
    // its name alone.
    const bool inListedDirectory
        = fd >= 0 && path.startsWith(prefix) && path.indexOf(QLatin1Char('/'), prefix.size()) < 0;
    const int at = inListedDirectory ? fd : AT_FDCWD;
    const QByteArray native = QFile::encodeName(inListedDirectory ? path.mid(prefix.size()) : path);
    if (!listedRegular) {
        // Looked at before it is opened, as QTranslator does: a device, a socket or a FIFO
        // named like a catalogue is never opened.
        struct stat status;
        if (::fstatat(at, native.constData(), &status, 0) != 0 || !S_ISREG(status.st_mode))
            return Found::Missing;
    }
    // O_NONBLOCK: a file whose lease another process holds must not stall the load.
    const int opened
        = ::openat(at, native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG
            || error == EACCES || error == EPERM)
            return Found::Missing; // QTranslator passes over what it cannot read
        *problem = QStringLiteral("%1 cannot be opened (%2)")
                       .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return Found::Failed;
    }
    // A file that root alone can change is mapped rather than copied, if it lies where root
    // alone can rename it: a link could point elsewhere.
    bool trustedPlace = false;
    if (!runAsRoot) {
        if (inListedDirectory) {
            if (!rootDirectoryKnown) {
                rootDirectory = changedByRootAlone(fd);
                rootDirectoryKnown = 1;
            }
            trustedPlace = rootDirectory;
        } else if (native.lastIndexOf('/') >= 0) {
            const int slash = native.lastIndexOf('/');
            const int parent = ::open(slash == 0 ? "/" : native.left(slash).constData(),
                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            trustedPlace = parent >= 0 && changedByRootAlone(parent);
            if (parent >= 0)
                ::close(parent);
        }
        struct stat link;
        trustedPlace = trustedPlace
            && ::fstatat(at, native.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(link.st_mode);
    }
    return readOpened(opened, path, trustedPlace, file, problem);
#else
    Q_UNUSED(listedRegular);
    QFile disk(path);
    if (!QFileInfo(path).isFile())
        return Found::Missing;
    if (!disk.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 cannot be opened").arg(path);
        return Found::Failed;
    }
    if (disk.size() > maxFileSize) {
        *problem = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(maxFileSize >> 20);
        return Found::Failed;
    }
    file->identity = QFileInfo(path).canonicalFilePath();
    file->path = path;
    file->bytes = disk.readAll();
    files.insert(file->identity, *file);
    return Found::Read;
#endif
}

#ifdef Q_OS_UNIX
// Reads the file open at fd, which it closes: bytes of the one file that was opened, with no
// look at the path after. Reading rather than mapping means a file cut short meanwhile cannot
// fault the reader; only a file that root alone can change is mapped.
Found LoadFiles::Private::readOpened(
    int fd, const QString &path, bool trustedPlace, ReadFile *file, QString *problem)
{
    const Closer closer { fd };
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        *problem = QStringLiteral("%1 cannot be read").arg(path);
        return Found::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        *problem = QStringLiteral("%1 is no longer a regular file").arg(path);
        return Found::Failed;
    }
    const QString identity = QString::number(quint64(status.st_dev)) + QLatin1Char(':')
        + QString::number(quint64(status.st_ino));
    file->identity = identity;
    file->path = path;
    const auto known = files.constFind(identity);
    if (known != files.constEnd()) {
        *file = *known;
        file->path = path;
        return Found::Read;
    }
    const auto refused = problems.constFind(identity);
    if (refused != problems.constEnd()) {
        *problem = *refused;
        return Found::Failed;
    }
    // Bounded by the size the file claims, before anything is read: a sparse file claims
    // gigabytes and costs nothing on disk.
    if (status.st_size > maxFileSize) {
        *problem = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(maxFileSize >> 20);
        problems.insert(identity, *problem);
        return Found::Failed;
    }
    if (bytesRead + status.st_size > maxLoadBytes) {
        *problem = QStringLiteral("%1 passes the %2 MiB that one load reads")
                       .arg(path)
                       .arg(maxLoadBytes >> 20);
        problems.insert(identity, *problem);
        return Found::Failed;
    }
    bytesRead += status.st_size;
    file->mapping.reset();
    const bool rootAlone = trustedPlace && status.st_uid == 0
        && !(status.st_mode & (S_IWGRP | S_IWOTH)) && status.st_size > 0 && ownersKeptByKernel(fd);
    if (rootAlone) {
        void *address = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) {
            try {
                file->mapping
                    = QSharedPointer<const FileMapping>::create(address, size_t(status.st_size));
            } catch (...) {
                ::munmap(address, size_t(status.st_size));
                throw;
            }
            file->bytes
                = QByteArray::fromRawData(static_cast<const char *>(address), int(status.st_size));
            files.insert(identity, *file);
            return Found::Read;
        }
    }
    QByteArray bytes(int(status.st_size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *problem = QStringLiteral("%1 cannot be read").arg(path);
            problems.insert(identity, *problem);
            return Found::Failed;
        }
        if (n == 0)
            break; // cut short since the fstat: these are its bytes now
        done += n;
    }
    bytes.resize(int(done));
    file->bytes = bytes;
    files.insert(identity, *file);
    return Found::Read;
}
#endif

QString readTranslationFile(
    const QString &fileName, const QString &directory, TranslationFile *file)
{
    LoadFiles files(directory);
    ReadFile read;
    file->path.clear();
    file->bytes.clear();
    QString problem = files.read(fileName, &read);
    file->path = read.path;
    if (problem.isEmpty()) {
        TreeChecker checker(files);
        problem = checker.check(read.bytes, read.identity);
    }
    if (problem.isEmpty())
        file->bytes = QByteArray(read.bytes.constData(), read.bytes.size());
    return problem;
}

} // namespace corvessa
