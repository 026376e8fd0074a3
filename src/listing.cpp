// SPDX-License-Identifier: BSD-3-Clause

#include "listing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#endif

namespace corvessa {

namespace {

QFileInfoList qtListing(const QString &absolutePath)
{
    return QDir(absolutePath)
        .entryInfoList(QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot,
            QDir::Time);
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
    const QString prefix = absolutePath.endsWith(QLatin1Char('/'))
        ? absolutePath
        : absolutePath + QLatin1Char('/');
    QFileInfoList sorted;
    sorted.reserve(int(keys.size()));
    for (const Key &key : keys)
        sorted.append(QFileInfo(prefix + key.name));
    return sorted;
#else
    return qtListing(absolutePath);
#endif
}

} // namespace corvessa
