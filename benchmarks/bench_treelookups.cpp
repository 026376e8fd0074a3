// SPDX-License-Identifier: BSD-3-Clause
// Lookups through the translators the library makes of files on disk, beside plain QTranslator
// on the same files: hits and misses with 1 and 20 translators installed, and Qt's qt_ru meta
// catalogue with its dependencies; then a switch with a user interface behind it, and the
// misses of a host that has visited every language.

#include "benchsupport.h"
#include "testsupport.h"

#include <loadplan_p.h>
#include <treetranslator_p.h>

#include <benchmark/benchmark.h>

#include <QtCore/QLibraryInfo>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// n catalogues of 300 messages, in the contexts Host0 ... Host<n-1>, named for ru.
QString catalogues(int n)
{
    static QTemporaryDir dirs[21];
    QTemporaryDir &dir = dirs[n];
    const QString path = dir.filePath(QStringLiteral("host0_ru.qm"));
    if (!QFile::exists(path)) {
        for (int i = 0; i < n; ++i) {
            writeFile(dir.filePath(QStringLiteral("host%1_ru.qm").arg(i)),
                bench::catalogue(300, "Host" + QByteArray::number(i)));
        }
    }
    return dir.path();
}

// The library's translators of every file of dir whose name contains suffix, installed, or
// plain QTranslator's of the same files; both removed when the benchmark ends.
struct Installed
{
    Installed(const QString &dir, const QString &suffix, bool library)
    {
        const corvessa::LoadPlan plan = corvessa::planLoad(dir, suffix);
        corvessa::PlanTranslators make(plan);
        for (int i = 0; i < plan.files.size(); ++i) {
            if (plan.files.at(i).verdict != corvessa::PlannedFile::Install)
                continue;
            std::unique_ptr<QTranslator> translator;
            if (library) {
                translator.reset(make.make(i));
            } else {
                translator.reset(new QTranslator);
                if (!translator->load(plan.files.at(i).fileName, dir))
                    translator.reset();
            }
            if (translator && QCoreApplication::installTranslator(translator.get()))
                translators.push_back(std::move(translator));
        }
    }
    ~Installed()
    {
        for (auto &translator : translators)
            QCoreApplication::removeTranslator(translator.get());
    }
    std::vector<std::unique_ptr<QTranslator>> translators;
};

void lookup(benchmark::State &state, bool library, int n, bool hit)
{
    const Installed installed(catalogues(n), QStringLiteral("ru"), library);
    if (int(installed.translators.size()) != n)
        state.SkipWithError("the catalogues did not all load");
    // A hit in the first file installed, which Qt asks last.
    const char *source = hit ? "message 150" : "a text no catalogue has";
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Host0", source));
}

// Qt's qt_ru.qm names its modules' catalogues as dependencies: the library's translator asks
// them itself, Qt's asks its own sub-translators.
void metaLookup(benchmark::State &state, bool library, bool hit)
{
    const QString dir = qtTranslationsPath();
    if (!QFile::exists(dir + QStringLiteral("/qt_ru.qm"))) {
        state.SkipWithError("Qt's translations are not installed");
        return;
    }
    const Installed installed(dir, QStringLiteral("qt_ru"), library);
    if (installed.translators.size() != 1)
        state.SkipWithError("qt_ru.qm did not load alone");
    const char *source = hit ? "Cancel" : "a text Qt has not";
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("QPlatformTheme", source));
}

// A host that has visited every language: their translators stay installed behind the
// current one (the library's switch), against a host that has installed the current one's
// alone. A miss asks them all.
void afterEveryLanguage(benchmark::State &state, bool library)
{
    std::vector<std::unique_ptr<Installed>> languages;
    const int visited = library ? 5 : 1;
    for (int i = 0; i < visited; ++i)
        languages.emplace_back(new Installed(catalogues(1), QStringLiteral("ru"), true));
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Host0", "a text no catalogue has"));
}

const bool registered = [] {
    for (int n : { 1, 20 }) {
        const QByteArray size = QByteArray::number(n);
        for (bool hit : { true, false }) {
            const QByteArray operation = hit ? "lookup.disk.hit" : "lookup.disk.miss";
            benchmark::RegisterBenchmark(
                (operation + "/lib/" + size).constData(), lookup, true, n, hit)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                (operation + "/bare/" + size).constData(), lookup, false, n, hit)
                ->UseRealTime();
        }
    }
    for (bool hit : { true, false }) {
        const QByteArray operation = hit ? "lookup.qtMeta.hit" : "lookup.qtMeta.miss";
        benchmark::RegisterBenchmark((operation + "/lib/ru").constData(), metaLookup, true, hit)
            ->UseRealTime();
        benchmark::RegisterBenchmark((operation + "/bare/ru").constData(), metaLookup, false, hit)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("lookup.afterEveryLanguage/lib/5", afterEveryLanguage, true)
        ->UseRealTime();
    benchmark::RegisterBenchmark("lookup.afterEveryLanguage/current/5", afterEveryLanguage, false)
        ->UseRealTime();
    return true;
}();

} // namespace
