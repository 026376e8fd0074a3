// SPDX-License-Identifier: BSD-3-Clause
// File access for loading: listing a directory as QDir lists it, finding a file as
// QTranslator::load(name, directory) finds it, reading it once, and handing the check the
// catalogues a file depends on.

#include "fileaccess_p.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace corvessa {

namespace {

QFileInfoList qtListing(const QString &absolutePath)
{
    return QDir(absolutePath)
        .entryInfoList(
            QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

#ifdef Q_OS_UNIX
// Whether a name matches the filter "*.qm" as QDir applies it: letter case ignored, and names
// that begin with a dot are hidden.
bool isListedName(const char *name, size_t length)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    return name[0] != '.' && length >= 3 && name[length - 3] == '.'
        && lower(name[length - 2]) == 'q' && lower(name[length - 1]) == 'm';
}
#endif

} // namespace

namespace {

// The bytes of one file, read whole with one read, and what tells it from every other file.
struct FileBytes
{
    QByteArray bytes;
    QString identity;
};

enum class Open {
    Missing, // no such file, or no file: QTranslator passes over such a candidate
    Failed, // it is there and cannot be read: refused
    Read,
};

// Reads the file at path. On Unix it is opened once and read from the descriptor, with no look
// at the path before or after, so the bytes are those of the one file that was opened; reading
// rather than mapping means a file cut short meanwhile cannot fault the reader.
Open readFile(const QString &path, FileBytes *file, QString *problem)
{
    if (path.startsWith(QLatin1Char(':'))) {
        // The resources: part of a binary, never replaced while the process runs.
        const QFileInfo info(path);
        if (!info.isFile())
            return Open::Missing;
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("%1 cannot be read").arg(path);
            return Open::Failed;
        }
        file->bytes = resource.readAll();
        file->identity = QDir::cleanPath(path);
        return Open::Read;
    }
#ifdef Q_OS_UNIX
    // O_NONBLOCK: a FIFO named like a catalogue must not stall the check, nor a file whose
    // lease another process holds.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
            return Open::Missing;
        *problem = QStringLiteral("%1 cannot be opened (%2)")
                       .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return Open::Failed;
    }
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer { fd };
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        *problem = QStringLiteral("%1 cannot be read").arg(path);
        return Open::Failed;
    }
    if (!S_ISREG(status.st_mode))
        return Open::Missing;
    // QTranslator::load(data, len) takes an int length.
    if (status.st_size > qint64(std::numeric_limits<int>::max())) {
        *problem = QStringLiteral("%1 is too large for a translation file").arg(path);
        return Open::Failed;
    }
    QByteArray bytes(int(status.st_size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *problem = QStringLiteral("%1 cannot be read").arg(path);
            return Open::Failed;
        }
        if (n == 0)
            break; // cut short since the fstat: these are its bytes now
        done += n;
    }
    bytes.resize(int(done));
    file->bytes = bytes;
    file->identity
        = QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    return Open::Read;
#else
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Open::Missing;
    QFile disk(path);
    if (!disk.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 cannot be opened").arg(path);
        return Open::Failed;
    }
    file->bytes = disk.readAll();
    file->identity = info.canonicalFilePath();
    return Open::Read;
#endif
}

// Calls accept(candidate) for the files QTranslator::load(fileName, directory) would try, in
// its order, until accept() returns true: fileName + ".qm", then fileName, then the same for
// fileName cut at its last '_' or '.', and so on. Returns whether one was accepted.
template <typename Accept>
bool forEachCandidate(const QString &fileName, const QString &directory, Accept accept)
{
    QString prefix;
    if (QFileInfo(fileName).isRelative() && !directory.isEmpty()) {
        prefix = directory;
        if (!prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
    }
    QString name = fileName;
    for (;;) {
        if (accept(prefix + name + QStringLiteral(".qm")) || accept(prefix + name))
            return true;
        const int cut
            = qMax(name.lastIndexOf(QLatin1Char('_')), name.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return false;
        name.truncate(cut);
    }
}

// Finds and reads the file that QTranslator::load(fileName, directory) opens.
QString findAndRead(
    const QString &fileName, const QString &directory, FileBytes *file, QString *path)
{
    QString problem;
    const bool found = forEachCandidate(fileName, directory, [&](const QString &candidate) {
        switch (readFile(candidate, file, &problem)) {
        case Open::Missing:
            return false;
        case Open::Failed:
        case Open::Read:
            break;
        }
        *path = candidate;
        return true;
    });
    if (!found)
        return QStringLiteral("no file to load for %1").arg(fileName);
    return problem;
}

// The catalogues a file depends on, found under the directory its loader passes and read once
// each however often they are named.
class DiskCatalogues : public CatalogueSource
{
public:
    explicit DiskCatalogues(const QString &directory)
        : m_directory(directory)
    {
    }

    QString fetch(const QString &name, Catalogue *catalogue) override
    {
        FileBytes file;
        QString path;
        const QString problem = findAndRead(name, m_directory, &file, &path);
        catalogue->bytes = file.bytes;
        catalogue->identity = file.identity;
        return problem;
    }

private:
    QString m_directory;
};

} // namespace

/*
 * QDir::Time converts both modification times of every comparison to local time (and glibc
 * looks at /etc/localtime for each), and QDir compiles its name filter into a regular
 * expression for every listing; together they cost far more than reading the directory. Its
 * order is that of the local wall-clock times in milliseconds (Qt compares the local date and
 * time as if they were UTC, so within the hour a clock is set back the order is not that of
 * the instants), then of the names, compared as QString::compare() does. So the directory is
 * read here, each entry looked at once (following links, as QDir does), its time converted
 * once, and the entries sorted by that key. What Qt might treat otherwise goes to QDir itself:
 * the resources, a time before 1970 or after 2037, a name that does not convert to text and
 * back unchanged, a directory that cannot be read.
 */
QFileInfoList listTranslationFiles(const QString &absolutePath)
{
#ifdef Q_OS_UNIX
    if (absolutePath.startsWith(QLatin1Char(':')))
        return qtListing(absolutePath);
    DIR *directory = ::opendir(QFile::encodeName(absolutePath).constData());
    if (!directory)
        return qtListing(absolutePath);
    struct Closer
    {
        DIR *directory;
        ~Closer() { ::closedir(directory); }
    } closer { directory };

    struct Key
    {
        qint64 wallClock; // local date and time in milliseconds
        QString name;
    };
    std::vector<Key> keys;
    ::tzset();
    while (const struct dirent *entry = ::readdir(directory)) {
        const size_t length = std::strlen(entry->d_name);
        if (!isListedName(entry->d_name, length))
            continue;
        struct stat status;
        if (::fstatat(::dirfd(directory), entry->d_name, &status, 0) != 0
            || !S_ISREG(status.st_mode))
            continue; // no file, or a link to none: QDir::Files leaves it out too
        struct tm local;
        const QString name = QFile::decodeName(QByteArray::fromRawData(entry->d_name, int(length)));
        if (status.st_mtim.tv_sec < 0 || status.st_mtim.tv_sec >= 0x7FFFFFFF
            || !::localtime_r(&status.st_mtim.tv_sec, &local)
            || QFile::encodeName(name) != QByteArray::fromRawData(entry->d_name, int(length)))
            return qtListing(absolutePath);
        keys.push_back({ (qint64(status.st_mtim.tv_sec) + local.tm_gmtoff) * 1000
                + status.st_mtim.tv_nsec / 1000000,
            name });
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.wallClock != b.wallClock)
            return a.wallClock > b.wallClock;
        return a.name.compare(b.name) < 0;
    });
    const QString prefix
        = absolutePath.endsWith(QLatin1Char('/')) ? absolutePath : absolutePath + QLatin1Char('/');
    QFileInfoList sorted;
    sorted.reserve(int(keys.size()));
    for (const Key &key : keys)
        sorted.append(QFileInfo(prefix + key.name));
    return sorted;
#else
    return qtListing(absolutePath);
#endif
}

QString readTranslationFile(
    const QString &fileName, const QString &directory, TranslationFile *file)
{
    FileBytes bytes;
    file->path.clear();
    QString problem = findAndRead(fileName, directory, &bytes, &file->path);
    if (problem.isEmpty()) {
        DiskCatalogues dependencies(directory);
        problem = checkTree(bytes.bytes, bytes.identity, dependencies);
    }
    file->bytes = problem.isEmpty() ? bytes.bytes : QByteArray();
    return problem;
}

} // namespace corvessa
