// SPDX-License-Identifier: BSD-3-Clause
// Loading: loadAllLanguage() over N resource files, loadLanguage() from resources and from
// disk, the listing, the structure check, and the heap each translator keeps. Beside the
// library ("lib"), each disk row has
//   bare      the same Qt calls as the library's interface names, written out by hand: QDir's
//             listing sorted by time, QTranslator::load(name, dir), install;
//   nameorder a host that lists in name order and loads by path, checking and sorting nothing;
//   floor     the least work for the same result: the directory's entries, open/fstat/read/
//             close for the matching names only, the same sort by wall-clock time,
//             QTranslator::load(data, len, dir), install;
//   floor+check  the floor with the library's structure check of each file's bytes, which
//             shows what the check costs and what the rest of the library's load costs.
// The rows run with TZ=UTC, but for the listing's row of a desktop, where TZ is unset.

#include "benchsupport.h"
#include "fileaccess_p.h"
#include "qmcheck_p.h"
#include "qmchecks.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int messagesPerFile = 300;

void useTimeZone(const char *zone)
{
    if (zone)
        ::setenv("TZ", zone, 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// ":/qm" with N files app<i>_<suffix>.qm spread over the five suffixes, made once per process.
void registerFiles(int count)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray contents = bench::catalogue(messagesPerFile);
    rccbytes::Collection collection;
    for (int i = 0; i < count; ++i) {
        collection.addFile(
            QStringLiteral("qm/app%1_%2.qm").arg(i).arg(QLatin1String(bench::suffix(i))), contents);
    }
    bench::registerResourceFolder(collection);
}

// A scratch directory on disk, made once per process: N files as in the resources, and,
// with junk, as many other .qm entries that no load for ru takes.
QString diskFiles(int count, int junk = 0)
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir.reset(new QTemporaryDir);
        const QByteArray contents = bench::catalogue(messagesPerFile);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        };
        for (int i = 0; i < count; ++i)
            write(dir->filePath(
                      QStringLiteral("app%1_%2.qm").arg(i).arg(QLatin1String(bench::suffix(i)))),
                contents);
        for (int i = 0; i < junk; ++i)
            write(dir->filePath(QStringLiteral("other%1_de.qm").arg(i)), QByteArray());
    }
    return QDir(dir->path()).absolutePath();
}

// Qt's own catalogues as Debian installs them: real files, real sizes.
// The bare calls: list the directory as the library's interface says, ...
QFileInfoList listTranslations(const QString &path, QString *absolutePath, QDir::SortFlags sort)
{
    QDir dir;
    dir.setPath(path);
    *absolutePath = dir.absolutePath();
    qDebug() << *absolutePath;
    return dir.entryInfoList(
        QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, sort);
}

// ... load every file into a registry keyed by its last '_' part, installing and removing each, ...
void bareLoadAll(QMap<QString, QList<QTranslator *>> &registry)
{
    QString absolutePath;
    for (const QFileInfo &entry :
        listTranslations(QStringLiteral(":/qm"), &absolutePath, QDir::Time)) {
        auto *translator = new QTranslator(nullptr);
        if (!translator->load(entry.fileName(), absolutePath, QString(), QString())) {
            delete translator;
            continue;
        }
        QCoreApplication::installTranslator(translator);
        const QString base = entry.baseName();
        registry[base.mid(base.lastIndexOf(QLatin1Char('_')) + 1).toLower()].append(translator);
        QCoreApplication::removeTranslator(translator);
    }
}

// ... or install every file whose name holds the suffix, listed by time or by name.
void bareLoadLanguage(const QString &suffix, const QString &path, QDir::SortFlags sort)
{
    QString absolutePath;
    for (const QFileInfo &entry : listTranslations(path, &absolutePath, sort)) {
        const QString fileName = entry.fileName();
        if (fileName.indexOf(suffix, 0, Qt::CaseInsensitive) == -1)
            continue;
        auto *translator = new QTranslator(nullptr);
        if (translator->load(fileName, absolutePath, QString(), QString()))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

// The floor: what no load for the same result can leave out. The bytes stay as long as the
// translators that read them, until the iteration's translators go.
std::vector<std::unique_ptr<char[]>> floorBytes;
std::vector<std::pair<void *, size_t>> floorMappings;

void releaseFloor()
{
    floorBytes.clear();
    for (const auto &mapping : floorMappings)
        ::munmap(mapping.first, mapping.second);
    floorMappings.clear();
}

// Whether root alone can change the directory: it and each one above it root's and writable
// by no one else, or sticky. What a load that maps files must know, once a call.
bool changedByRootAlone(int dirfd)
{
    int fd = ::dup(dirfd);
    for (;;) {
        struct stat status, parent;
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool trusted = ::fstat(fd, &status) == 0 && status.st_uid == 0
            && (!(status.st_mode & (S_IWGRP | S_IWOTH)) || (status.st_mode & S_ISVTX));
        ::close(fd);
        if (!trusted || up < 0 || ::fstat(up, &parent) != 0) {
            if (up >= 0)
                ::close(up);
            return false;
        }
        if (parent.st_dev == status.st_dev && parent.st_ino == status.st_ino) {
            ::close(up);
            return true;
        }
        fd = up;
    }
}

// With map, a file that root alone can change is mapped, as the library maps it for a user
// who is not root, after the same walk up from the directory.
void floorLoadLanguage(const QByteArray &suffix, const QString &path, bool check, bool map)
{
    qDebug() << path;
    const QByteArray native = QFile::encodeName(path);
    const int dirfd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = ::fdopendir(::dup(dirfd));
    struct Entry
    {
        qint64 wallClock;
        QString name;
    };
    std::vector<Entry> entries;
    while (const struct dirent *entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (length < 3 || entry->d_name[0] == '.'
            || ::strcasecmp(entry->d_name + length - 3, ".qm") != 0
            || !::strcasestr(entry->d_name, suffix.constData()))
            continue;
        struct stat status;
        if (::fstatat(dirfd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        struct tm local;
        ::localtime_r(&status.st_mtim.tv_sec, &local);
        entries.push_back({ (qint64(status.st_mtim.tv_sec) + local.tm_gmtoff) * 1000
                + status.st_mtim.tv_nsec / 1000000,
            QFile::decodeName(entry->d_name) });
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.wallClock != b.wallClock ? a.wallClock > b.wallClock : a.name < b.name;
    });
    const bool trusted = map && changedByRootAlone(dirfd);
    for (const Entry &entry : entries) {
        const int fd
            = ::openat(dirfd, QFile::encodeName(entry.name).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status;
        ::fstat(fd, &status);
        const char *data = nullptr;
        ssize_t n = status.st_size;
        std::unique_ptr<char[]> bytes;
        if (trusted && status.st_uid == 0 && !(status.st_mode & (S_IWGRP | S_IWOTH))) {
            void *address = ::mmap(nullptr, size_t(n), PROT_READ, MAP_PRIVATE, fd, 0);
            floorMappings.emplace_back(address, size_t(n));
            data = static_cast<const char *>(address);
        } else {
            bytes.reset(new char[size_t(status.st_size)]);
            n = ::read(fd, bytes.get(), size_t(status.st_size));
            data = bytes.get();
        }
        ::close(fd);
        QStringList dependencies;
        if (check
            && corvessa::checkTranslationData(
                reinterpret_cast<const uchar *>(data), n, &dependencies))
            continue;
        auto *translator = new QTranslator(nullptr);
        if (translator->load(reinterpret_cast<const uchar *>(data), int(n), path)) {
            QCoreApplication::installTranslator(translator);
            if (bytes)
                floorBytes.push_back(std::move(bytes));
        } else {
            delete translator;
        }
    }
    ::close(dirfd);
}

// loadAllLanguage() on a fresh manager each time, over the ":/qm" registered already.
void repeatLoadAll(benchmark::State &state)
{
    QCorvessa *lan = QCorvessa::self();
    // Qt's first listing of a folder and first load cost more than later ones: one run each
    // side before the timing.
    lan->loadAllLanguage();
    discardInstance(lan);
    lan = QCorvessa::self();
    for (auto _ : state) {
        lan->loadAllLanguage();
        state.PauseTiming();
        discardInstance(lan);
        lan = QCorvessa::self();
        state.ResumeTiming();
    }
}

void loadAllLib(benchmark::State &state, int count)
{
    registerFiles(count);
    repeatLoadAll(state);
}

void loadAllBare(benchmark::State &state, int count)
{
    registerFiles(count);
    QMap<QString, QList<QTranslator *>> registry;
    const auto discard = [&registry] {
        for (const QList<QTranslator *> &translators : qAsConst(registry))
            qDeleteAll(translators);
        registry.clear();
    };
    bareLoadAll(registry);
    discard();
    for (auto _ : state) {
        bareLoadAll(registry);
        state.PauseTiming();
        discard();
        state.ResumeTiming();
    }
}

// loadLanguage() keeps what it installs for the life of the process; between iterations the
// translators of the last call are removed and deleted, on every side alike, so that every
// call meets the same application. With a fresh heap the freed pages go back to the system
// between iterations, so that each call, like a host's first load, faults its memory in anew.
template <typename Load> void repeatLoad(benchmark::State &state, Load load, bool freshHeap)
{
    useTimeZone("UTC");
    bench::trackInstalledTranslators(true);
    const auto release = [freshHeap] {
        bench::deleteTrackedTranslators();
        releaseFloor();
        if (freshHeap)
            ::malloc_trim(0);
    };
    load();
    release();
    for (auto _ : state) {
        load();
        state.PauseTiming();
        release();
        state.ResumeTiming();
    }
    bench::trackInstalledTranslators(false);
}

enum class Side { Library, Bare, NameOrder, Floor, FloorChecked };

// How a row's process meets its files.
struct Reader
{
    bool desktopUser = false; // not root, reading files of root's (which a load maps)
    bool freshHeap = false;
};

// While it lives, the process acts as the user "nobody", as a desktop user's host does, on the
// files root made: their directory is opened to every user, and the saved user stays root so
// that the row can go back to make and remove its files. Nothing if the process is not root.
class AsDesktopUser
{
public:
    explicit AsDesktopUser(const QString &dir)
    {
        if (::geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        m_active = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsDesktopUser()
    {
        if (m_active && ::seteuid(0) == 0)
            static_cast<void>(::setegid(0));
    }
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

void loadLanguage(benchmark::State &state, Side side, const QString &dir, Reader reader = {})
{
    QCorvessa *lan = QCorvessa::self();
    const QString ru = QStringLiteral("ru");
    std::unique_ptr<AsDesktopUser> user;
    if (reader.desktopUser) {
        user.reset(new AsDesktopUser(dir));
        if (!user->active()) {
            state.SkipWithError("a desktop user's row runs as root, to make root's files");
            return;
        }
    }
    const bool map = reader.desktopUser;
    const bool fresh = reader.freshHeap;
    switch (side) {
    case Side::Library:
        return repeatLoad(
            state, [&] { lan->loadLanguage(ru, dir); }, fresh);
    case Side::Bare:
        return repeatLoad(
            state, [&] { bareLoadLanguage(ru, dir, QDir::Time); }, fresh);
    case Side::NameOrder:
        return repeatLoad(
            state, [&] { bareLoadLanguage(ru, dir, QDir::Name); }, fresh);
    case Side::Floor:
        return repeatLoad(
            state, [&] { floorLoadLanguage("ru", dir, false, map); }, fresh);
    case Side::FloorChecked:
        return repeatLoad(
            state, [&] { floorLoadLanguage("ru", dir, true, map); }, fresh);
    }
}

// A large catalogue on disk, for the rate of the structure check beside the bare load.
QString largeFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large_ru.qm"));
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bench::catalogue(20000));
    }
    return path;
}

void checkLib(benchmark::State &state)
{
    const QString path = largeFile();
    const QString dir = QFileInfo(path).absolutePath();
    for (auto _ : state) {
        if (checkFile(path, dir))
            state.SkipWithError("the check refused a sound file");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void checkBare(benchmark::State &state)
{
    const QString path = largeFile();
    for (auto _ : state) {
        QTranslator translator;
        benchmark::DoNotOptimize(translator.load(path));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Heap bytes that each translator keeps, loaded through the library from ":/qm" (in place, no
// copy of the file) and from disk (a copy of the bytes that were checked, for a file that
// others than root can change, which is every file when the process is root).
void heapResource(benchmark::State &state)
{
    constexpr int count = 100;
    registerFiles(count);
    QCorvessa *lan = QCorvessa::self();
    double perTranslator = 0;
    for (auto _ : state) {
        const bench::HeapCount before = bench::heapCount();
        lan->loadAllLanguage();
        const bench::HeapCount after = bench::heapCount();
        int filed = 0;
        for (const QList<QTranslator *> &translators : translatorMap(lan))
            filed += translators.size();
        perTranslator = double(after.liveBytes - before.liveBytes) / filed;
        state.PauseTiming();
        discardInstance(lan);
        lan = QCorvessa::self();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_translator"] = perTranslator;
    state.counters["file_bytes"] = bench::catalogue(messagesPerFile).size();
}

void heapDisk(benchmark::State &state, bool desktopUser)
{
    constexpr int count = 500; // a fifth of them, 100, are loaded
    const QString dir = diskFiles(count);
    std::unique_ptr<AsDesktopUser> user;
    if (desktopUser) {
        user.reset(new AsDesktopUser(dir));
        if (!user->active()) {
            state.SkipWithError("a desktop user's row runs as root, to make root's files");
            return;
        }
        // The anonymous memory a mapped file may cost: one page of bookkeeping.
        state.counters["bound"] = 4096;
    }
    QCorvessa *lan = QCorvessa::self();
    double perTranslator = 0;
    for (auto _ : state) {
        const bench::HeapCount before = bench::heapCount();
        lan->loadLanguage(QStringLiteral("ru"), dir);
        const bench::HeapCount after = bench::heapCount();
        perTranslator = double(after.liveBytes - before.liveBytes) / (count / 5);
    }
    state.counters["heap_bytes_per_translator"] = perTranslator;
    if (desktopUser)
        state.counters["bytes"] = perTranslator;
    state.counters["file_bytes"] = bench::catalogue(messagesPerFile).size();
}

// The listing loadLanguage() makes of a disk directory for a language, beside QDir's own sort
// by time, with TZ set and, as on a desktop, not.
void listing(benchmark::State &state, bool lib, int count, const char *zone)
{
    const QString dir = diskFiles(count);
    useTimeZone(zone);
    for (auto _ : state) {
        if (lib) {
            corvessa::CatalogueGraph graph;
            benchmark::DoNotOptimize(
                corvessa::CatalogueReader(dir, graph).list(QStringLiteral("ru"), false));
        } else {
            benchmark::DoNotOptimize(QDir(dir).entryInfoList(QStringList(QStringLiteral("*.qm")),
                QDir::Files | QDir::NoDotAndDotDot, QDir::Time));
        }
    }
}

// A host's real catalogues with Qt's qtbase ones, as the translations helper compiles them
// (completed) and as lrelease and Qt ship them: what loadAllLanguage() costs, and the bytes
// in ":/qm".
void realCatalogues(benchmark::State &state, bool completed)
{
    rccbytes::Collection collection;
    qint64 bytes = 0;
    const auto add = [&](const QString &dir, const QStringList &names) {
        for (const QString &name : names) {
            QFile file(dir + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray contents = file.readAll();
            bytes += contents.size();
            collection.addFile(QStringLiteral("qm/") + name, contents);
        }
    };
    const QStringList qm { QStringLiteral("*.qm") };
    if (completed) {
        add(QStringLiteral(CORVESSA_BENCH_COMPLETED "/qm"),
            QDir(QStringLiteral(CORVESSA_BENCH_COMPLETED "/qm")).entryList(qm));
        // The files the catalogues depend on, beside ":/qm", by their path below the output.
        const QString out = QStringLiteral(CORVESSA_BENCH_COMPLETED "/");
        QDirIterator shared(
            out + QStringLiteral("corvessa"), qm, QDir::Files, QDirIterator::Subdirectories);
        while (shared.hasNext()) {
            const QString path = shared.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray contents = file.readAll();
                bytes += contents.size();
                collection.addFile(path.mid(out.size()), contents);
            }
        }
    } else {
        add(QStringLiteral(CORVESSA_BENCH_PLAIN "/qm"),
            QDir(QStringLiteral(CORVESSA_BENCH_PLAIN "/qm")).entryList(qm));
        add(qtTranslationsPath(),
            { QStringLiteral("qtbase_zh_CN.qm"), QStringLiteral("qtbase_ru.qm"),
                QStringLiteral("qtbase_pt_BR.qm"), QStringLiteral("qtbase_de.qm") });
    }
    bench::registerResourceFolder(collection);
    repeatLoadAll(state);
    state.counters["bytes_in_qm"] = double(bytes);
}

const bool registered = [] {
    const auto disk = [](benchmark::State &state, Side side, int count, int junk) {
        loadLanguage(state, side, diskFiles(count, junk));
    };
    const std::pair<const char *, Side> sides[]
        = { { "lib", Side::Library }, { "bare", Side::Bare }, { "nameorder", Side::NameOrder },
              { "floor", Side::Floor }, { "floor+check", Side::FloorChecked } };
    for (int count : { 10, 100, 1000 }) {
        const QByteArray n = QByteArray::number(count);
        benchmark::RegisterBenchmark(("loadAllLanguage/lib/" + n).constData(), loadAllLib, count)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("loadAllLanguage/bare/" + n).constData(), loadAllBare, count)
            ->UseRealTime();
        const auto resource = [count](benchmark::State &state, bool lib) {
            registerFiles(count);
            loadLanguage(state, lib ? Side::Library : Side::Bare, QStringLiteral(":/qm"));
        };
        benchmark::RegisterBenchmark(("loadLanguage.resource/lib/" + n).constData(), resource, true)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("loadLanguage.resource/bare/" + n).constData(), resource, false)
            ->UseRealTime();
        for (const auto &side : sides) {
            benchmark::RegisterBenchmark(
                ("loadLanguage.disk/" + QByteArray(side.first) + '/' + n).constData(), disk,
                side.second, count, 0)
                ->UseRealTime();
        }
        for (const auto &zone : { std::pair<const char *, const char *> { "listing.disk", "UTC" },
                 std::pair<const char *, const char *> { "listing.desktop", nullptr } }) {
            for (bool lib : { true, false }) {
                benchmark::RegisterBenchmark(
                    (QByteArray(zone.first) + (lib ? "/lib/" : "/bare/") + n).constData(), listing,
                    lib, count, zone.second)
                    ->UseRealTime();
            }
        }
    }
    // The desktop user's path, N = 10 to 1000: as root and as a user who is not root reading
    // root's files (which the library maps), each with a warm heap (a host that loads again;
    // the disk rows above) and with fresh heap pages (a host's first load).
    const std::pair<const char *, Reader> readers[] = { { "fresh", { false, true } },
        { "user", { true, false } }, { "userFresh", { true, true } } };
    for (const auto &reader : readers) {
        for (const int count : { 10, 100, 1000 }) {
            for (const auto &side : sides) {
                if (side.second == Side::Bare || side.second == Side::NameOrder)
                    continue;
                benchmark::RegisterBenchmark(
                    ("loadLanguage." + QByteArray(reader.first) + '/' + QByteArray(side.first) + '/'
                        + QByteArray::number(count))
                        .constData(),
                    [reader, side, count](benchmark::State &state) {
                        loadLanguage(state, side.second, diskFiles(count), reader.second);
                    })
                    ->UseRealTime();
            }
        }
    }
    // 10,000 .qm entries, of which 10 are loaded.
    for (const auto &side : sides) {
        benchmark::RegisterBenchmark(
            ("loadLanguage.sparse/" + QByteArray(side.first) + "/10000").constData(), disk,
            side.second, 50, 9950)
            ->UseRealTime();
    }
    const auto debian = [](benchmark::State &state, Side side) {
        const QString dir = qtTranslationsPath();
        if (!QFileInfo::exists(dir + QStringLiteral("/qtbase_ru.qm"))) {
            state.SkipWithError("Qt's translations are not installed");
            return;
        }
        loadLanguage(state, side, dir);
    };
    for (const auto &side : sides) {
        benchmark::RegisterBenchmark(
            ("loadLanguage.qtCatalogues/" + QByteArray(side.first) + "/ru").constData(), debian,
            side.second)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("structureCheck/lib/1.5MB", checkLib)->UseRealTime();
    benchmark::RegisterBenchmark("structureCheck/bare/1.5MB", checkBare)->UseRealTime();
    benchmark::RegisterBenchmark("heap.resource/lib/100", heapResource)->Iterations(3);
    benchmark::RegisterBenchmark("heap.disk/lib/100", heapDisk, false)->Iterations(3);
    benchmark::RegisterBenchmark("heap.user/lib/100", heapDisk, true)->Iterations(3);
    benchmark::RegisterBenchmark("loadAllLanguage.realCatalogues/lib/widgets", realCatalogues, true)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "loadAllLanguage.realCatalogues/today/widgets", realCatalogues, false)
        ->UseRealTime();
    return true;
}();

} // namespace
