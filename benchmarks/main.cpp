// SPDX-License-Identifier: BSD-3-Clause
// corvessa-bench runs every row of its table (an operation at one size, by the library and by
// bare Qt calls) in a fresh process of its own, since the manager, the installed translators
// and the default locale are process-wide, then prints one table of medians.
//
//   corvessa-bench [--repetitions N] [--filter REGEX]   the table (Markdown), N rounds
//   corvessa-bench --benchmark_...                      Google Benchmark itself, in-process

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QSysInfo>
#include <QtCore/QTextStream>
#include <QtCore/QThread>

#include <cstdio>
#include <cstring>

#include <sched.h>

namespace {

struct Result
{
    double nanoseconds = 0; // median real time per iteration
    QMap<QString, double> counters;
};

// operation -> implementation -> size -> result
using Results = QMap<QString, QMap<QString, QMap<QString, Result>>>;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &progress()
{
    static QTextStream stream(stderr);
    return stream;
}

// The benchmark's own name without the suffixes that its settings add.
QString plainName(QString name)
{
    static const QRegularExpression settings(
        QStringLiteral("/(iterations:\\d+|real_time|repeats:\\d+|min_time:[0-9.]+)"));
    return name.remove(settings);
}

QString regexEscaped(const QString &name)
{
    QString escaped;
    for (QChar c : name) {
        if (QStringLiteral(".+*?()[]{}|^$\\").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

double toNanoseconds(double value, const QString &unit)
{
    if (unit == QLatin1String("us"))
        return value * 1e3;
    if (unit == QLatin1String("ms"))
        return value * 1e6;
    if (unit == QLatin1String("s"))
        return value * 1e9;
    return value;
}

// Runs the benchmarks of one row (the library's and the bare one) together in a child process,
// their repetitions interleaved in random order, and reads each one's median from the report.
bool runChild(const QStringList &names, int repetitions, QMap<QString, Result> *results)
{
    QStringList patterns;
    for (const QString &name : names)
        patterns << regexEscaped(name);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With TZ unset, glibc looks at /etc/localtime again for every local time it converts,
    // and the QDir::Time sort of a directory on disk converts two per comparison: that noise
    // would drown the library's share. Both sides of a row run under the same setting.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("TZ")))
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--benchmark_filter=^(%1)$").arg(patterns.join(QLatin1Char('|'))),
            QStringLiteral("--benchmark_format=json"),
            QStringLiteral("--benchmark_repetitions=%1").arg(repetitions),
            QStringLiteral("--benchmark_enable_random_interleaving=true"),
            QStringLiteral("--benchmark_report_aggregates_only=true"),
            QStringLiteral("--benchmark_min_time=0.1") });
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    // Google Benchmark writes NaN for the spread of a counter that never varies; JSON has none.
    QByteArray json = child.readAllStandardOutput();
    json.replace(": NaN", ": null").replace(": -nan", ": null").replace(": nan", ": null");
    const QJsonArray runs
        = QJsonDocument::fromJson(json).object().value(QStringLiteral("benchmarks")).toArray();
    static const QStringList fields = { QStringLiteral("real_time"), QStringLiteral("cpu_time"),
        QStringLiteral("iterations"), QStringLiteral("repetitions"),
        QStringLiteral("repetition_index"), QStringLiteral("threads"),
        QStringLiteral("family_index"), QStringLiteral("per_family_instance_index") };
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value(QStringLiteral("aggregate_name")).toString() != QLatin1String("median"))
            continue;
        if (run.value(QStringLiteral("error_occurred")).toBool())
            return false;
        Result result;
        result.nanoseconds = toNanoseconds(run.value(QStringLiteral("real_time")).toDouble(),
            run.value(QStringLiteral("time_unit")).toString());
        for (auto it = run.constBegin(); it != run.constEnd(); ++it) {
            if (it.value().isDouble() && !fields.contains(it.key()))
                result.counters.insert(it.key(), it.value().toDouble());
        }
        results->insert(plainName(run.value(QStringLiteral("run_name")).toString()), result);
    }
    return results->size() == names.size();
}

QString duration(double ns)
{
    if (ns < 1e3)
        return QString::number(ns, 'f', 1) + QStringLiteral(" ns");
    if (ns < 1e6)
        return QString::number(ns / 1e3, 'f', 2) + QStringLiteral(" µs");
    if (ns < 1e9)
        return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
    return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s");
}

QString ratio(double a, double b)
{
    return b > 0 ? QString::number(a / b, 'f', 3) : QStringLiteral("-");
}

bool bySize(const QString &a, const QString &b)
{
    return a.toDouble() < b.toDouble();
}

void printTables(const Results &results, int repetitions)
{
    out() << "Medians of " << repetitions << " rounds, each row in a fresh process pinned "
          << "to one CPU, TZ=" << qEnvironmentVariable("TZ", QStringLiteral("UTC")) << "; "
          << QSysInfo::prettyProductName() << ", " << QThread::idealThreadCount()
          << " logical CPUs, Qt " << qVersion() << ".\n\n";

    out() << "| operation | size | library | bare Qt | ratio | bare Qt + read | ratio |\n"
          << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (auto op = results.constBegin(); op != results.constEnd(); ++op) {
        const auto &impls = op.value();
        if (!impls.contains(QStringLiteral("bare")) || !impls.contains(QStringLiteral("lib")))
            continue;
        QStringList sizes = impls.value(QStringLiteral("lib")).keys();
        std::sort(sizes.begin(), sizes.end(), bySize);
        for (const QString &size : qAsConst(sizes)) {
            const double lib = impls.value(QStringLiteral("lib")).value(size).nanoseconds;
            const double bare = impls.value(QStringLiteral("bare")).value(size).nanoseconds;
            out() << "| " << op.key() << " | " << size << " | " << duration(lib) << " | "
                  << duration(bare) << " | " << ratio(lib, bare) << " | ";
            if (impls.contains(QStringLiteral("bare+read"))) {
                const double read
                    = impls.value(QStringLiteral("bare+read")).value(size).nanoseconds;
                out() << duration(read) << " | " << ratio(lib, read) << " |\n";
            } else {
                out() << " | |\n";
            }
        }
    }

    out() << "\nGrowth: time at ten times the size over time at the size (linear: 10).\n\n"
          << "| operation | implementation | growth by size |\n|---|---|---|\n";
    for (auto op = results.constBegin(); op != results.constEnd(); ++op) {
        for (auto impl = op.value().constBegin(); impl != op.value().constEnd(); ++impl) {
            QStringList sizes = impl.value().keys();
            std::sort(sizes.begin(), sizes.end(), bySize);
            QStringList steps;
            for (int i = 1; i < sizes.size(); ++i) {
                bool numeric = false, previousNumeric = false;
                const double size = sizes.at(i).toDouble(&numeric);
                const double previous = sizes.at(i - 1).toDouble(&previousNumeric);
                if (!numeric || !previousNumeric || size != 10 * previous)
                    continue;
                steps << QStringLiteral("%1→%2: %3")
                             .arg(sizes.at(i - 1), sizes.at(i),
                                 ratio(impl.value().value(sizes.at(i)).nanoseconds,
                                     impl.value().value(sizes.at(i - 1)).nanoseconds));
            }
            if (!steps.isEmpty())
                out() << "| " << op.key() << " | " << impl.key() << " | "
                      << steps.join(QStringLiteral(", ")) << " |\n";
        }
    }

    out() << "\nCalls of the language table and the map, per call.\n\n"
          << "| call | argument | time | heap allocations |\n|---|---|---:|---:|\n";
    for (auto op = results.constBegin(); op != results.constEnd(); ++op) {
        const auto lib = op.value().value(QStringLiteral("lib"));
        for (auto it = lib.constBegin(); it != lib.constEnd(); ++it) {
            if (!it.value().counters.contains(QStringLiteral("allocations_per_call")))
                continue;
            out() << "| " << op.key() << " | " << it.key() << " | "
                  << duration(it.value().nanoseconds) << " | "
                  << it.value().counters.value(QStringLiteral("allocations_per_call")) << " |\n";
        }
    }

    out() << "\nRates and heap.\n\n| measurement | library | bare Qt |\n|---|---:|---:|\n";
    for (auto op = results.constBegin(); op != results.constEnd(); ++op) {
        for (auto it = op.value().value(QStringLiteral("lib")).constBegin();
             it != op.value().value(QStringLiteral("lib")).constEnd(); ++it) {
            const Result &lib = it.value();
            const Result bare = op.value().value(QStringLiteral("bare")).value(it.key());
            if (lib.counters.contains(QStringLiteral("bytes_per_second"))) {
                out() << "| " << op.key() << " rate, " << it.key() << " file | "
                      << QString::number(
                             lib.counters.value(QStringLiteral("bytes_per_second")) / 1e6, 'f', 0)
                      << " MB/s | "
                      << QString::number(
                             bare.counters.value(QStringLiteral("bytes_per_second")) / 1e6, 'f', 0)
                      << " MB/s |\n";
            }
            if (lib.counters.contains(QStringLiteral("heap_bytes_per_translator"))) {
                out() << "| " << op.key() << ": heap bytes kept per translator ("
                      << lib.counters.value(QStringLiteral("file_bytes")) << "-byte files) | "
                      << QString::number(
                             lib.counters.value(QStringLiteral("heap_bytes_per_translator")), 'f',
                             0)
                      << " | |\n";
            }
        }
    }
    out().flush();
}

int table(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repetitions = 5;
    QRegularExpression filter(QStringLiteral("."));
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--repetitions") && i + 1 < args.size()) {
            repetitions = qMax(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--filter") && i + 1 < args.size()) {
            filter.setPattern(args.at(++i));
        } else {
            progress() << "usage: corvessa-bench [--repetitions N] [--filter REGEX]\n";
            return 2;
        }
    }

    QProcess lister;
    lister.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--benchmark_list_tests=true") });
    lister.waitForFinished(-1);
    const QStringList names = QString::fromUtf8(lister.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // A row (operation and size) runs in a process of its own, the library's benchmark and
    // the bare one interleaved in it; the rows run round after round, so that drift in the
    // machine's speed falls on every row alike. A row reports the median of its rounds, each
    // round itself the median of five repetitions.
    QMap<QString, QStringList> rows;
    for (const QString &name : names) {
        const QStringList parts = plainName(name).split(QLatin1Char('/'));
        if (filter.match(plainName(name)).hasMatch())
            rows[parts.value(0) + QLatin1Char('/') + parts.value(2)] << name;
    }
    QMap<QString, QList<Result>> rounds;
    bool failed = false;
    for (int round = 1; round <= repetitions; ++round) {
        progress() << "round " << round << " of " << repetitions << ": ";
        for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
            QMap<QString, Result> measured;
            if (runChild(row.value(), 5, &measured)) {
                for (auto it = measured.constBegin(); it != measured.constEnd(); ++it)
                    rounds[it.key()].append(it.value());
                progress() << '.';
            } else {
                progress() << "\n" << row.key() << " FAILED\n";
                failed = true;
            }
            progress().flush();
        }
        progress() << '\n';
    }
    Results results;
    for (auto it = rounds.constBegin(); it != rounds.constEnd(); ++it) {
        QList<Result> runs = it.value();
        std::sort(runs.begin(), runs.end(),
            [](const Result &a, const Result &b) { return a.nanoseconds < b.nanoseconds; });
        const QStringList parts = it.key().split(QLatin1Char('/'));
        results[parts.value(0)][parts.value(1)][parts.value(2)] = runs.at(runs.size() / 2);
    }
    printTables(results, repetitions);
    return failed ? 1 : 0;
}

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    bool child = false;
    for (int i = 1; i < argc; ++i)
        child = child || std::strncmp(argv[i], "--benchmark_", 12) == 0;
    if (!child)
        return table(argc, argv);

    // One CPU for the whole run of a benchmark: no migrations between its repetitions.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(sched_getcpu(), &cpus);
    sched_setaffinity(0, sizeof cpus, &cpus);

    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    // The library writes one debug line per directory it scans, and so do the bare loops.
    qInstallMessageHandler(dropMessage);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
