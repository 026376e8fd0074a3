// SPDX-License-Identifier: BSD-3-Clause
// The worst lookup a host can be left with, and the worst check: crafted catalogues loaded up to
// the process's bound on lookup work, each with the most hash entries of one hash that the check
// lets through, all of them the hash of the text looked up, in another context, so that every
// lookup walks every entry and finds nothing.

#include "benchsupport.h"
#include "testsupport.h"

#include <loadplan_p.h>
#include <qmcheck_p.h>

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <memory>
#include <vector>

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

// The most catalogues with a hash table the process's bound lets every lookup ask, each of one
// entry of another text's hash, installed here for the row alone, and a lookup of a text of
// 1,000 characters that none has: Qt hashes the text again for each of them.
void lookupOfALongTextAtTheBound(benchmark::State &state)
{
    using namespace qmbytes;
    const QByteArray bytes = minimal();
    const int count = int(corvessa::maxLookupWork / (corvessa::catalogueLookupWork + 1));
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (int i = 0; i < count; ++i) {
        translators.emplace_back(new QTranslator);
        if (!translators.back()->load(
                reinterpret_cast<const uchar *>(bytes.constData()), bytes.size())) {
            state.SkipWithError("a catalogue did not load");
            return;
        }
        QCoreApplication::installTranslator(translators.back().get());
    }
    const QByteArray text(1000, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Other", text.constData()));
    for (const auto &translator : translators)
        QCoreApplication::removeTranslator(translator.get());
    state.counters["translators"] = count;
    state.counters["characters"] = text.size();
}

// A catalogue of 200,000 hash entries, each of its own hash, that all point at one message of
// 1.5 MB: a walk from every entry to its message's end would read 300 GB. The check's walk
// stops within a budget and falls back to one that marks what it has read, linear in the file.
void checkOfSharedMessage(benchmark::State &state)
{
    using namespace qmbytes;
    const QByteArray messages = record(3, utf16(QString(750000, QLatin1Char('x')))) + record(6, "x")
        + record(7, "C") + char(1);
    QByteArray table;
    for (quint32 i = 1; i <= 200000; ++i)
        table += u32(i) + u32(0);
    const QByteArray bytes = file({ block(0x42, table), block(0x69, messages) });
    for (auto _ : state) {
        QStringList dependencies;
        if (corvessa::checkTranslationData(
                reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), &dependencies))
            state.SkipWithError("the check refused a sound file");
    }
    state.counters["bytes"] = bytes.size();
}

const bool registered = [] {
    benchmark::RegisterBenchmark("structureCheck.sharedMessage/lib/200000", checkOfSharedMessage)
        ->UseRealTime();
    benchmark::RegisterBenchmark("lookup.atTheBound/lib/49152", lookupAtTheBound)->UseRealTime();
    benchmark::RegisterBenchmark("lookup.longTextAtTheBound/lib/49152", lookupOfALongTextAtTheBound)
        ->UseRealTime();
    return true;
}();

} // namespace
