// SPDX-License-Identifier: BSD-3-Clause
// Loading: loadAllLanguage() over N resource files, loadLanguage() from resources and from
// disk, the structure check, and the heap each translator keeps. Every bare loop makes the
// same Qt calls as the library, in the same order, written out by hand as a host would.

#include "benchsupport.h"
#include "fileaccess_p.h"
#include "qmchecks.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace {

constexpr int messagesPerFile = 300;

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

// The same N files in a scratch directory on disk.
QString diskFiles(int count)
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir.reset(new QTemporaryDir);
        const QByteArray contents = bench::catalogue(messagesPerFile);
        for (int i = 0; i < count; ++i) {
            QFile file(dir->filePath(
                QStringLiteral("app%1_%2.qm").arg(i).arg(QLatin1String(bench::suffix(i)))));
            file.open(QIODevice::WriteOnly);
            file.write(contents);
        }
    }
    return dir->path();
}

// The bare calls: list the directory as the library does, ...
QFileInfoList listTranslations(const QString &path, QString *absolutePath)
{
    QDir dir;
    dir.setPath(path);
    *absolutePath = dir.absolutePath();
    qDebug() << *absolutePath;
    return dir.entryInfoList(
        QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

// ... load every file into a registry keyed by its last '_' part, installing and removing each, ...
void bareLoadAll(QMap<QString, QList<QTranslator *>> &registry)
{
    QString absolutePath;
    for (const QFileInfo &entry : listTranslations(QStringLiteral(":/qm"), &absolutePath)) {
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

// ... or install every file whose name holds the suffix, optionally reading its bytes once.
void bareLoadLanguage(const QString &suffix, const QString &path, bool readBytes)
{
    QString absolutePath;
    for (const QFileInfo &entry : listTranslations(path, &absolutePath)) {
        const QString fileName = entry.fileName();
        if (fileName.indexOf(suffix, 0, Qt::CaseInsensitive) == -1)
            continue;
        if (readBytes) {
            QFile file(entry.absoluteFilePath());
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(file.readAll());
        }
        auto *translator = new QTranslator(nullptr);
        if (translator->load(fileName, absolutePath, QString(), QString()))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void loadAllLib(benchmark::State &state, int count)
{
    registerFiles(count);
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
// translators of the last call are removed and deleted, for the library and the bare loop
// alike, so that every call meets the same application.
template <typename Load> void repeatLoad(benchmark::State &state, Load load)
{
    bench::trackInstalledTranslators(true);
    load();
    bench::deleteTrackedTranslators();
    for (auto _ : state) {
        load();
        state.PauseTiming();
        bench::deleteTrackedTranslators();
        state.ResumeTiming();
    }
    bench::trackInstalledTranslators(false);
}

void loadLanguageLib(benchmark::State &state, const QString &dir)
{
    QCorvessa *lan = QCorvessa::self();
    repeatLoad(state, [lan, &dir] { lan->loadLanguage(QStringLiteral("ru"), dir); });
}

void loadLanguageBare(benchmark::State &state, const QString &dir, bool readBytes)
{
    repeatLoad(
        state, [&dir, readBytes] { bareLoadLanguage(QStringLiteral("ru"), dir, readBytes); });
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
        if (!checkFile(path, dir).isEmpty())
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
// copy of the file) and from disk (the bytes that were checked, which the translator keeps).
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

void heapDisk(benchmark::State &state)
{
    constexpr int count = 500; // a fifth of them, 100, are loaded
    const QString dir = diskFiles(count);
    QCorvessa *lan = QCorvessa::self();
    double perTranslator = 0;
    for (auto _ : state) {
        const bench::HeapCount before = bench::heapCount();
        lan->loadLanguage(QStringLiteral("ru"), dir);
        const bench::HeapCount after = bench::heapCount();
        perTranslator = double(after.liveBytes - before.liveBytes) / (count / 5);
    }
    state.counters["heap_bytes_per_translator"] = perTranslator;
    state.counters["file_bytes"] = bench::catalogue(messagesPerFile).size();
}

// The listing loadLanguage() makes of a disk directory, beside QDir's own sort by time.
void listingLib(benchmark::State &state, int count)
{
    const QString dir = QDir(diskFiles(count)).absolutePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvessa::LoadFiles(dir).list(QString(), true));
}

void listingBare(benchmark::State &state, int count)
{
    const QString dir = QDir(diskFiles(count)).absolutePath();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QDir(dir).entryInfoList(
            QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time));
    }
}

// Qt's own catalogues as Debian installs them: real files, real sizes, for one language.
QString qtTranslations()
{
#if QT_VERSION_MAJOR >= 6
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

const bool registered = [] {
    for (int count : { 10, 100, 1000 }) {
        const QByteArray n = QByteArray::number(count);
        benchmark::RegisterBenchmark(("loadAllLanguage/lib/" + n).constData(), loadAllLib, count)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("loadAllLanguage/bare/" + n).constData(), loadAllBare, count)
            ->UseRealTime();

        const auto resource = [count](benchmark::State &state, bool lib) {
            registerFiles(count);
            if (lib)
                loadLanguageLib(state, QStringLiteral(":/qm"));
            else
                loadLanguageBare(state, QStringLiteral(":/qm"), false);
        };
        benchmark::RegisterBenchmark(("loadLanguage.resource/lib/" + n).constData(), resource, true)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("loadLanguage.resource/bare/" + n).constData(), resource, false)
            ->UseRealTime();

        const auto disk = [count](benchmark::State &state, int variant) {
            const QString dir = diskFiles(count);
            if (variant == 0)
                loadLanguageLib(state, dir);
            else
                loadLanguageBare(state, dir, variant == 2);
        };
        benchmark::RegisterBenchmark(("loadLanguage.disk/lib/" + n).constData(), disk, 0)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("loadLanguage.disk/bare/" + n).constData(), disk, 1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("loadLanguage.disk/bare+read/" + n).constData(), disk, 2)
            ->UseRealTime();
    }
    for (int count : { 10, 100, 1000 }) {
        const QByteArray n = QByteArray::number(count);
        benchmark::RegisterBenchmark(("listing.disk/lib/" + n).constData(), listingLib, count)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("listing.disk/bare/" + n).constData(), listingBare, count)
            ->UseRealTime();
    }
    const auto debian = [](benchmark::State &state, bool lib) {
        const QString dir = qtTranslations();
        if (!QFileInfo::exists(dir + QStringLiteral("/qtbase_ru.qm"))) {
            state.SkipWithError("Qt's translations are not installed");
            return;
        }
        if (lib)
            loadLanguageLib(state, dir);
        else
            loadLanguageBare(state, dir, false);
    };
    benchmark::RegisterBenchmark("loadLanguage.qtCatalogues/lib/ru", debian, true)->UseRealTime();
    benchmark::RegisterBenchmark("loadLanguage.qtCatalogues/bare/ru", debian, false)->UseRealTime();
    benchmark::RegisterBenchmark("structureCheck/lib/1.5MB", checkLib)->UseRealTime();
    benchmark::RegisterBenchmark("structureCheck/bare/1.5MB", checkBare)->UseRealTime();
    benchmark::RegisterBenchmark("heap.resource/lib/100", heapResource)->Iterations(3);
    benchmark::RegisterBenchmark("heap.disk/lib/100", heapDisk)->Iterations(3);
    return true;
}();

} // namespace
