// SPDX-License-Identifier: BSD-3-Clause
// The attacks on a host's loads as a QGuiApplication meets them: it looks
// QT_LAYOUT_DIRECTION up again on every language change, so each translator a load installs
// makes one lookup through every translator installed before it. Each row loads one attack
// directory (a fresh one per process, made once) and a lookup follows; the load is held to
// 2 s and the lookup to 1 ms.
//   translators  9,999 small catalogues, each with entries of the hash of QT_LAYOUT_DIRECTION
//   hashFlood    one catalogue of 700,000 entries of that hash, named 63 times by 10 files
//   cuts         20 files, each naming 63 dependencies of 1,024 characters with 511
//                underscores, which resolve to no file

#include "benchsupport.h"
#include "qmbytes.h"
#include "testsupport.h"

#include <qcorvessa.h>
#include <qmwrite_p.h>

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace {

using namespace qmbytes;

QStringList repeated(const QString &name, int times)
{
    QStringList names;
    for (int i = 0; i < times; ++i)
        names.append(name);
    return names;
}

QString attackDirectory(const QString &attack)
{
    static QTemporaryDir dir;
    const QByteArray probe = "QT_LAYOUT_DIRECTION";
    if (attack == QLatin1String("translators")) {
        const QByteArray bytes = hashRun(3, probe);
        for (int i = 0; i < 9999; ++i)
            writeFile(dir.filePath(QStringLiteral("f%1_ru.qm").arg(i)), bytes);
    } else if (attack == QLatin1String("hashFlood")) {
        writeFile(dir.filePath(QStringLiteral("leaf.qm")), hashRun(700000, probe));
        const QStringList names = repeated(QStringLiteral("leaf"), 63);
        for (int i = 0; i < 10; ++i)
            writeFile(dir.filePath(QStringLiteral("f%1_ru.qm").arg(i)),
                corvessa::dependentCatalogue(QStringLiteral("ru"), names));
    } else {
        const QStringList names = repeated(QStringLiteral("a_").repeated(512), 63);
        for (int i = 0; i < 20; ++i)
            writeFile(dir.filePath(QStringLiteral("f%1_ru.qm").arg(i)),
                corvessa::dependentCatalogue(QStringLiteral("ru"), names));
    }
    return dir.path();
}

void loadAttack(benchmark::State &state, const QString &attack)
{
    const QString dir = attackDirectory(attack);
    QCorvessa *lan = QCorvessa::self();
    bench::trackInstalledTranslators(true);
    LanguageChangeCounter events;
    int changes = 0;
    for (auto _ : state) {
        lan->loadLanguage(QStringLiteral("ru"), dir);
        state.PauseTiming();
        changes += events.take();
        bench::deleteTrackedTranslators();
        events.take();
        state.ResumeTiming();
    }
    bench::trackInstalledTranslators(false);
    state.counters["changes_per_load"] = double(changes) / double(state.iterations());
}

void lookUpAfterAttack(benchmark::State &state, const QString &attack)
{
    QCorvessa::self()->loadLanguage(QStringLiteral("ru"), attackDirectory(attack));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION",
                "Translate this string to the string 'LTR' in left-to-right "
                "languages or to 'RTL' in right-to-left languages (such as "
                "Hebrew and Arabic) to get proper widget layout."));
}

const bool registered = [] {
    for (const char *attack : { "translators", "hashFlood", "cuts" }) {
        const QString name = QLatin1String(attack);
        benchmark::RegisterBenchmark(
            (QByteArray("loadLanguage.guiAttack/lib/") + attack).constData(),
            [name](benchmark::State &state) { loadAttack(state, name); })
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((QByteArray("lookup.guiAttack/lib/") + attack).constData(),
            [name](benchmark::State &state) { lookUpAfterAttack(state, name); })
            ->UseRealTime();
    }
    return true;
}();

} // namespace
