// SPDX-License-Identifier: BSD-3-Clause
// Listing a directory's translation files exactly as QDir::entryInfoList(QStringList("*.qm"),
// QDir::Files | QDir::NoDotAndDotDot, QDir::Time) lists them, and the directory's absolute path
// as QDir gives it.

#include "fileaccess_p.h"

#include "textmatch_p.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QVarLengthArray>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && QT_CONFIG(textcodec)
#include <QtCore/QTextCodec>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace corvessa {

namespace {

QStringList qtListing(const QString &absolutePath)
{
    return QDir(absolutePath)
        .entryList(
            QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

// QDir's listing of a folder of the resources. Its entries are QDir's own (QDir lists through
// the same iterator and filter), and where every file has one time, as in the collections of
// the translations helper (rcc's format 1 stores none), QDir::Time orders them by
// QString::compare() alone: so they are sorted by name here, each time looked at once, where
// QDir converts two for every comparison. Files of different times go to QDir itself.
QStringList resourceListing(const QString &absolutePath)
{
    QDirIterator it(
        absolutePath, QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot);
    QStringList names;
    qint64 time = 0;
    while (it.hasNext()) {
        it.next();
        const QDateTime modified = it.fileInfo().lastModified();
        const qint64 at = modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
        if (!names.isEmpty() && at != time)
            return qtListing(absolutePath);
        time = at;
        names.append(it.fileName());
    }
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return names;
}

#ifdef Q_OS_UNIX
// Whether the names of files convert from and to text with an encoding that keeps every ASCII
// byte as it is: UTF-8 (always so in Qt 6) or Latin-1.
bool asciiNamesKept()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) || defined(Q_OS_DARWIN) || !QT_CONFIG(textcodec)
    return true;
#else
    const QTextCodec *codec = QTextCodec::codecForLocale();
    return codec && (codec->mibEnum() == 106 || codec->mibEnum() == 4);
#endif
}

// Whether a name matches the filter "*.qm" as QDir applies it: letter case ignored, and names
// that begin with a dot are hidden.
bool isListedName(const char *name, size_t length)
{
    return name[0] != '.' && length >= 3 && name[length - 3] == '.'
        && asciiLower(name[length - 2]) == 'q' && asciiLower(name[length - 1]) == 'm';
}

// A name that the first candidate of QTranslator::load(), name + ".qm", can stand for: one of
// the listed names with ".qm" after it.
bool isDoubleQmName(const char *name, size_t length)
{
    return length > 6 && std::memcmp(name + length - 3, ".qm", 3) == 0
        && isListedName(name, length - 3);
}

namespace {

// Most names of a large directory are not wanted: for an ASCII suffix those are passed over on
// their bytes, with no string made and nothing looked at (BENCHMARKS.md, "The fast paths the
// library keeps"). A non-ASCII name can fold to ASCII (U+212A to 'k'), so it goes to the test
// on its text.
class WantedBytes
{
public:
    WantedBytes(const QString &suffix, bool everyFile)
        : m_everyFile(everyFile)
    {
        for (QChar c : suffix) {
            m_asciiSuffix = m_asciiSuffix && c.unicode() < 0x80;
            m_folded.append(asciiLower(char(c.unicode())));
        }
    }

    // Whether a name of length bytes may be wanted: false only where its bytes tell.
    bool wanted(const char *name, size_t length, bool ascii) const
    {
        if (m_everyFile || !m_asciiSuffix || !ascii)
            return true;
        const char *end = name + length;
        return std::search(name, end, m_folded.cbegin(), m_folded.cend(), [](char a, char b) {
            return asciiLower(a) == b;
        }) != end;
    }

private:
    QVarLengthArray<char, 16> m_folded;
    bool m_asciiSuffix = true;
    bool m_everyFile = false;
};

bool isAscii(const char *name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (uchar(name[i]) >= 0x80)
            return false;
    }
    return true;
}

// What the scan orders a file by.
struct ScanKey
{
    qint64 wallClock; // local date and time in milliseconds
    QString name;
};

// The names in the order of the scan: newest first, names in order among equal times.
void sortAsTheScan(std::vector<ScanKey> &keys, QStringList *names)
{
    std::sort(keys.begin(), keys.end(), [](const ScanKey &a, const ScanKey &b) {
        if (a.wallClock != b.wallClock)
            return a.wallClock > b.wallClock;
        return a.name.compare(b.name) < 0;
    });
    names->reserve(int(keys.size()));
    for (const ScanKey &key : keys)
        names->append(key.name);
}

} // namespace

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
 * QDir itself (readListing() answers false): a time before 1970 or after 2037, a name that does not
 * convert to text and back unchanged, a directory that cannot be read.
 */
bool readListing(
    int directoryFd, const QString &suffix, bool everyFile, Listing *listing, QStringList *names)
{
    DIR *directory = ::fdopendir(::dup(directoryFd));
    if (!directory)
        return false;
    struct DirCloser
    {
        DIR *directory;
        ~DirCloser() { ::closedir(directory); }
    } closer { directory };

    const WantedBytes wantedBytes(suffix, everyFile);
    // A name of ASCII bytes comes back from its text unchanged under these encodings of names.
    const bool asciiKept = asciiNamesKept();
    std::vector<ScanKey> keys;
    keys.reserve(16); // most directories hold a few catalogues of one language
    ::tzset();
    while (const struct dirent *entry = ::readdir(directory)) {
        const size_t length = std::strlen(entry->d_name);
        if (isDoubleQmName(entry->d_name, length))
            listing->doubleQmNames.insert(decodedName(entry->d_name, int(length)));
        if (!isListedName(entry->d_name, length))
            continue;
        const bool ascii = isAscii(entry->d_name, length);
        if (!wantedBytes.wanted(entry->d_name, length, ascii))
            continue;
        const QString name = decodedName(entry->d_name, int(length));
        if (!everyFile && !containsIgnoringCase(name, suffix))
            continue;
        struct stat status;
        if (::fstatat(directoryFd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue; // no file, or a link to none: QDir::Files leaves it out too
        struct tm local;
        if (status.st_mtim.tv_sec < 0 || status.st_mtim.tv_sec >= 0x7FFFFFFF
            || !::localtime_r(&status.st_mtim.tv_sec, &local)
            || (!(ascii && asciiKept) && encodedName(name) != entry->d_name))
            return false;
        keys.push_back({ (qint64(status.st_mtim.tv_sec) + local.tm_gmtoff) * 1000
                + status.st_mtim.tv_nsec / 1000000,
            name });
        listing->files.insert(name,
            entry->d_type == DT_REG       ? Entry::RegularFile
                : entry->d_type == DT_LNK ? Entry::LinkToFile
                                          : Entry::FileOrLink);
    }
    sortAsTheScan(keys, names);
    return true;
}

// Whether QDir takes a path for clean as it stands, by QDir's own rule: no "//", and no part
// "." or "..". QDir gives such an absolute path back as its absolute path, and cleans any
// other.
bool cleanAsItStands(const QString &path)
{
    int dots = 0;
    bool countingDots = true;
    bool slashAllowed = true;
    for (const QChar c : path) {
        if (c == QLatin1Char('/')) {
            if (dots == 1 || dots == 2 || !slashAllowed)
                return false;
            slashAllowed = false;
            countingDots = true;
            dots = 0;
        } else if (countingDots) {
            slashAllowed = true;
            if (c == QLatin1Char('.')) {
                countingDots = ++dots <= 2;
            } else {
                dots = 0;
                countingDots = false;
            }
        }
    }
    return dots != 1 && dots != 2;
}
#endif

} // namespace

QString absoluteDirectory(const QString &path)
{
#ifdef Q_OS_UNIX
    // The usual case, an absolute path that needs no cleaning, without making a QDir.
    if (path.startsWith(QLatin1Char('/'))) {
        const QString trimmed = path.size() > 1 && path.endsWith(QLatin1Char('/'))
            ? path.left(path.size() - 1)
            : path;
        if (cleanAsItStands(trimmed))
            return trimmed;
    }
#endif
    QDir dir;
    dir.setPath(path);
    return dir.absolutePath();
}

QStringList listDirectory(const QString &absolutePath, int directoryFd, const QString &suffix,
    bool everyFile, Listing *listing)
{
    *listing = Listing();
    QStringList names;
#ifdef Q_OS_UNIX
    if (directoryFd >= 0 && readListing(directoryFd, suffix, everyFile, listing, &names)) {
        listing->complete = true;
        return names;
    }
    *listing = Listing(); // nothing is known of the entries but what QDir says
    names.clear();
#else
    Q_UNUSED(directoryFd);
#endif
    names = absolutePath.startsWith(QLatin1Char(':')) ? resourceListing(absolutePath)
                                                      : qtListing(absolutePath);
    names.erase(
        std::remove_if(names.begin(), names.end(),
            [&](const QString &name) { return !everyFile && !containsIgnoringCase(name, suffix); }),
        names.end());
    return names;
}

} // namespace corvessa
