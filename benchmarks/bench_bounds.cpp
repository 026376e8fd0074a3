// SPDX-License-Identifier: BSD-3-Clause
// The worst lookup a host can be left with: crafted catalogues loaded up to the process's bound
// on lookup work, each with the most hash entries of one hash that the check lets through,
// all of them the hash of the text looked up, in another context, so that every lookup walks
// every entry and finds nothing.

#include "benchsupport.h"
#include "testsupport.h"

#include <loadplan_p.h>
#include <qmcheck_p.h>

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

void lookupAtTheBound(benchmark::State &state)
{
    using namespace qmbytes;
    static QTemporaryDir dir;
    static int installed = -1;
    if (installed < 0) {
        const QByteArray bytes = hashRun(corvessa::maxHashRun);
        const int fit
            = int(corvessa::maxLookupWork / (corvessa::catalogueLookupWork + corvessa::maxHashRun));
        for (int i = 0; i < fit + 10; ++i)
            writeFile(dir.filePath(QStringLiteral("f%1_ru.qm").arg(i)), bytes);
        QCorvessa *lan = QCorvessa::self();
        LanguageChangeCounter events;
        lan->loadLanguage(QStringLiteral("ru"), dir.path());
        installed = events.take();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Other", "Open"));
    state.counters["translators"] = installed;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("lookup.atTheBound/lib/49152", lookupAtTheBound)->UseRealTime();
    return true;
}();

} // namespace
