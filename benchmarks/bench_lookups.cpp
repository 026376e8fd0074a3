// SPDX-License-Identifier: BSD-3-Clause
// The lookups of the language table and the language map, in nanoseconds per call, with the
// heap allocations each call makes.

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Runs one call against the shared instance in the timed loop and reports its mean allocations.
// Each row pays the same indirect call through std::function, so the times compare between rows
// but include that small overhead.
void lookup(benchmark::State &state, const std::function<void(QCorvessa *)> &call)
{
    QCorvessa *lan = QCorvessa::self();
    call(lan); // any first-use work stays out of the count
    // The counters belong to the calling thread and grow for as long as it runs, so only the
    // difference between two readings taken around the loop means anything.
    const bench::HeapCount before = bench::heapCount();
    for (auto _ : state)
        call(lan);
    const bench::HeapCount after = bench::heapCount();
    // Frees are not subtracted here: 3000 allocations over 1000 iterations give 3, even if each
    // block is released at once.
    state.counters["allocations_per_call"]
        = double(after.allocations - before.allocations) / double(state.iterations());
}

// The language map of a host with a file for each language, after one switch.
void languageMap(benchmark::State &state, bool enabledList)
{
    // The benchmark library may enter this function several times while it settles on an iteration
    // count, and both rows share it. A registered folder stays for the life of the process, so it
    // must be added only once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        rccbytes::Collection collection;
        for (int i = 0; i < 5; ++i) {
            collection.addFile(QStringLiteral("qm/app_%1.qm").arg(QLatin1String(bench::suffix(i))),
                bench::catalogue(10));
        }
        bench::registerResourceFolder(collection);
    }
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    lan->setCurrentLanguage(QStringLiteral("en"));
    // Set in both cases, so that neither row inherits the list the other left on the shared
    // instance.
    lan->setCurrentEnabledLanList(enabledList
            ? QList<QString> { QStringLiteral("zh_CN"), QStringLiteral("en") }
            : QList<QString>());
    // lookup() fetches the instance through self() again, which is how the setup above reaches the
    // timed call.
    lookup(state, [](QCorvessa *lan) { benchmark::DoNotOptimize(lan->getLanguageMap()); });
}

// The initializer runs before main(), so the rows exist when the benchmarks start. The lambdas
// capture their strings by value because they are called long after these locals are gone.
const bool registered = [] {
    const QString cn = QStringLiteral("cn");
    const QString upperRu = QStringLiteral("RU"), unknown = QStringLiteral("de");
    const QString fileName = QStringLiteral("app_zh_TW.qm");
    benchmark::RegisterBenchmark("GetCurrentLanType/lib/cn", lookup,
        [cn](QCorvessa *lan) { benchmark::DoNotOptimize(lan->GetCurrentLanType(cn)); });
    benchmark::RegisterBenchmark("GetCurrentLanType/lib/RU", lookup,
        [upperRu](QCorvessa *lan) { benchmark::DoNotOptimize(lan->GetCurrentLanType(upperRu)); });
    benchmark::RegisterBenchmark("GetCurrentLanType/lib/de", lookup,
        [unknown](QCorvessa *lan) { benchmark::DoNotOptimize(lan->GetCurrentLanType(unknown)); });
    // Any ASCII key in any letter case, found or not.
    for (const char *key : { "ru", "RU", "Ru", "de", "XYZ" }) {
        // Converted here, outside the timed call, so that building the QString adds neither time
        // nor allocations to the row.
        const QString text = QLatin1String(key);
        benchmark::RegisterBenchmark(("getCurrentSuffixByLan/lib/" + QByteArray(key)).constData(),
            lookup,
            [text](QCorvessa *lan) { benchmark::DoNotOptimize(lan->getCurrentSuffixByLan(text)); });
    }
    for (const char *key : { "en", "EN", "eN", "de", "XYZ" }) {
        const QString text = QLatin1String(key);
        benchmark::RegisterBenchmark(("getLanByLanShortForm/lib/" + QByteArray(key)).constData(),
            lookup,
            [text](QCorvessa *lan) { benchmark::DoNotOptimize(lan->getLanByLanShortForm(text)); });
    }
    for (const char *key : { "Cn", "XYZ" }) {
        const QString text = QLatin1String(key);
        benchmark::RegisterBenchmark(("GetCurrentLanType/lib/" + QByteArray(key)).constData(),
            lookup,
            [text](QCorvessa *lan) { benchmark::DoNotOptimize(lan->GetCurrentLanType(text)); });
    }
    benchmark::RegisterBenchmark(
        "getStrLanguagesByTsSuffix/lib/app_zh_TW.qm", lookup, [fileName](QCorvessa *lan) {
            benchmark::DoNotOptimize(lan->getStrLanguagesByTsSuffix(fileName));
        });
    benchmark::RegisterBenchmark("getLanguageMap/lib/all", languageMap, false);
    benchmark::RegisterBenchmark("getLanguageMap/lib/enabled", languageMap, true);
    return true;
}();

} // namespace
