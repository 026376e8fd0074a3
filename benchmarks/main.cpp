// SPDX-License-Identifier: BSD-3-Clause
// corvessa-bench: the library's operations beside the same work done without it, row by row.
//
//   corvessa-bench [--repetitions N] [--filter REGEX]   every row, then one Markdown table
//   corvessa-bench --benchmark_...                      Google Benchmark itself, in-process
//
// A benchmark is named operation/implementation/size: "lib" is the library, the others
// (bare Qt calls, a floor that does the least for the same result, ...) what it is held to.
// The benchmarks of one operation and size make a row, which runs in a fresh process of its
// own, since the manager, the installed translators and the default locale are process-wide;
// in it their repetitions are interleaved in random order, so that all meet the same moment of
// the machine. The table shows each one's median, and the library's ratio to each of the rest.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QTextStream>
#include <QtCore/QThread>

#include <cstring>

#include <malloc.h>
#include <sched.h>

namespace {

struct Measured
{
    double nanoseconds = 0; // the median's real time per iteration
    QMap<QString, double> counters;
};

// Runs the benchmarks of one row in a child process and reads each one's median.
QMap<QString, Measured> runRow(const QStringList &names, int repetitions)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--benchmark_filter=^(%1)$")
                .arg(names.join(QLatin1Char('|')).replace(QLatin1Char('+'), QStringLiteral("\\+"))),
            QStringLiteral("--benchmark_format=json"),
            QStringLiteral("--benchmark_repetitions=%1").arg(repetitions),
            QStringLiteral("--benchmark_enable_random_interleaving=true"),
            QStringLiteral("--benchmark_report_aggregates_only=true"),
            QStringLiteral("--benchmark_min_time=0.1") });
    QMap<QString, Measured> row;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return row;
    // Google Benchmark writes NaN for the spread of a counter that never varies; JSON has none.
    const QByteArray json
        = child.readAllStandardOutput().replace(": -nan", ": null").replace(": nan", ": null");
    const QJsonArray runs
        = QJsonDocument::fromJson(json).object().value(QLatin1String("benchmarks")).toArray();
    static const QStringList fields = { "real_time", "cpu_time", "iterations", "repetitions",
        "repetition_index", "threads", "family_index", "per_family_instance_index" };
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value(QLatin1String("aggregate_name")).toString() != QLatin1String("median")
            || run.value(QLatin1String("error_occurred")).toBool())
            continue;
        Measured measured;
        static const QMap<QString, double> scale { { "ns", 1 }, { "us", 1e3 }, { "ms", 1e6 },
            { "s", 1e9 } };
        measured.nanoseconds = run.value(QLatin1String("real_time")).toDouble()
            * scale.value(run.value(QLatin1String("time_unit")).toString(), 1);
        for (auto it = run.constBegin(); it != run.constEnd(); ++it) {
            if (it.value().isDouble() && !fields.contains(it.key()))
                measured.counters.insert(it.key(), it.value().toDouble());
        }
        row.insert(run.value(QLatin1String("run_name")).toString().section(QLatin1Char('/'), 1, 1),
            measured);
    }
    return row;
}

QString duration(double ns)
{
    if (ns < 1e3)
        return QString::number(ns, 'f', 1) + QStringLiteral(" ns");
    if (ns < 1e6)
        return QString::number(ns / 1e3, 'f', 2) + QStringLiteral(" µs");
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

int table(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repetitions = 9;
    QRegularExpression filter(QStringLiteral("."));
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--repetitions") && i + 1 < args.size()) {
            repetitions = qMax(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--filter") && i + 1 < args.size()) {
            filter.setPattern(args.at(++i));
        } else {
            QTextStream(stderr) << "usage: corvessa-bench [--repetitions N] [--filter REGEX]\n";
            return 2;
        }
    }

    // The rows: operation/size -> the names of its benchmarks.
    QProcess lister;
    lister.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--benchmark_list_tests=true") });
    lister.waitForFinished(-1);
    QMap<QString, QStringList> rows;
    for (const QString &name : QString::fromUtf8(lister.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString plain = name.section(QLatin1Char('/'), 0, 2);
        if (filter.match(plain).hasMatch())
            rows[plain.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/')
                + plain.section(QLatin1Char('/'), 2, 2)]
                << name;
    }

    QTextStream out(stdout);
    out << "Medians of " << repetitions
        << " repetitions, each row in a fresh process pinned to one CPU; "
        << QSysInfo::prettyProductName() << ", " << QThread::idealThreadCount()
        << " logical CPUs, Qt " << qVersion() << ".\n\n"
        << "| operation | size | library | compared with: time, library / it | counters |\n"
        << "|---|---:|---:|---|---|\n";
    bool failed = false;
    for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
        QTextStream(stderr) << row.key() << '\n';
        const QMap<QString, Measured> measured = runRow(row.value(), repetitions);
        const Measured lib = measured.value(QStringLiteral("lib"));
        if (!measured.contains(QStringLiteral("lib"))) {
            failed = true;
            continue;
        }
        QStringList others, counters;
        for (auto it = measured.constBegin(); it != measured.constEnd(); ++it) {
            if (it.key() != QLatin1String("lib"))
                others << QStringLiteral("%1 %2, %3")
                              .arg(it.key(), duration(it->nanoseconds),
                                  QString::number(lib.nanoseconds / it->nanoseconds, 'f', 2));
        }
        for (auto it = lib.counters.constBegin(); it != lib.counters.constEnd(); ++it)
            counters << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'g', 4);
        out << "| " << row.key().section(QLatin1Char('/'), 0, 0) << " | "
            << row.key().section(QLatin1Char('/'), 1) << " | " << duration(lib.nanoseconds) << " | "
            << others.join(QStringLiteral("; ")) << " | " << counters.join(QStringLiteral("; "))
            << " |\n";
        out.flush();
    }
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

    // One CPU for the whole run of a row: no migrations between its repetitions.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(sched_getcpu(), &cpus);
    sched_setaffinity(0, sizeof cpus, &cpus);

    // The heap keeps what it was given: freed memory is not handed back to the system between
    // iterations, so no side's time depends on which one last faulted the pages in.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);

    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    // The library writes one debug line per directory it scans, and so do the bare loops.
    qInstallMessageHandler(dropMessage);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
