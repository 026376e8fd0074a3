// SPDX-License-Identifier: BSD-3-Clause
// corvessa-bench: the library's operations beside the same work done without it, row by row.
//
//   corvessa-bench [--repetitions N] [--filter REGEX] [--write FILE]
//       every row, then a Markdown table of them and one of the goals; with --write, the two
//       tables also replace what stands between the results markers of FILE
//   corvessa-bench --benchmark_...    Google Benchmark itself, in-process
//
// A benchmark is named operation/implementation/size: "lib" is the library, the others
// (bare Qt calls, a floor that does the least for the same result, ...) what it is held to.
// The benchmarks of one operation and size make a row, which runs in a fresh process of its
// own, since the manager, the installed translators and the default locale are process-wide;
// in it their repetitions are interleaved in random order, so that all meet the same moment of
// the machine. The table shows each one's median, and the library's ratio to each of the rest.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QTextStream>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>

#include <memory>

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
    // It is written "nan", "-nan" or "NaN" by version and C library.
    const QByteArray json
        = QString::fromUtf8(child.readAllStandardOutput())
              .replace(QRegularExpression(QStringLiteral(": -?(nan|NaN|inf|Infinity)\\b")),
                  QStringLiteral(": null"))
              .toUtf8();
    const QJsonArray runs
        = QJsonDocument::fromJson(json).object().value(QLatin1String("benchmarks")).toArray();
    static const QStringList fields = { "real_time", "cpu_time", "iterations", "repetitions",
        "repetition_index", "threads", "family_index", "per_family_instance_index" };
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        // One repetition makes no aggregates: its run stands for the median.
        const bool median = repetitions == 1
            ? run.value(QLatin1String("run_type")).toString() == QLatin1String("iteration")
            : run.value(QLatin1String("aggregate_name")).toString() == QLatin1String("median");
        if (!median || run.value(QLatin1String("error_occurred")).toBool())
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

QString countersOf(const Measured &measured)
{
    QStringList counters;
    for (auto it = measured.counters.constBegin(); it != measured.counters.constEnd(); ++it)
        counters << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'g', 4);
    return counters.join(QStringLiteral("; "));
}

QString duration(double ns)
{
    if (ns < 1e3)
        return QString::number(ns, 'f', 1) + QStringLiteral(" ns");
    if (ns < 1e6)
        return QString::number(ns / 1e3, 'f', 2) + QStringLiteral(" µs");
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

// What the library is held to. A goal covers the rows whose key (operation/size) matches its
// pattern: the library's time over the named comparison's at most the limit; against "time",
// the library's own time at most the limit in nanoseconds with no heap allocation; against
// "bytes" (or another counter of bytes), that counter at most the limit times the row's "bound";
// against "under", the library's own time at most the limit in nanoseconds.
struct Goal
{
    const char *rows;
    const char *against;
    double limit;
};

const Goal goals[] = {
    { "loadLanguage.disk/10", "floor", 1.8 },
    { "loadLanguage.disk/(100|1000)", "floor", 1.5 },
    { "loadLanguage.(qtCatalogues|sparse)/.*", "floor", 1.5 },
    { "loadLanguage.(fresh|user|userFresh)/10", "floor", 1.8 },
    { "loadLanguage.(fresh|user|userFresh)/(100|1000)", "floor", 1.5 },
    { "loadLanguage.(disk|qtCatalogues|sparse|fresh|user|userFresh)/.*", "floor+check", 1.1 },
    { "heap.user/.*", "bytes", 1.0 },
    { "loadLanguage.(disk|qtCatalogues|sparse)/.*", "nameorder", 1.3 },
    { "loadLanguage.disk/(10|100)", "bare", 1.0 },
    { "loadLanguage.(disk/1000|qtCatalogues/.*)", "bare", 1.05 },
    { "listing.disk/.*", "bare", 0.5 },
    { "setCurrentLanguage/.*", "bare", 1.0 },
    { "(loadAllLanguage|loadLanguage.resource)/.*", "bare", 1.05 },
    { "(GetCurrentLanType|getCurrentSuffixByLan|getLanByLanShortForm)/.*", "time", 25 },
    { "build.translations/40", "plain", 1.3 },
    { "binary.qtCatalogues/.*", "bytes", 1.2 },
    { "lookup.atTheBound/.*", "under", 1e6 },
    { "lookup.longTextAtTheBound/.*", "under", 1e6 },
    { "structureCheck.sharedMessage/.*", "under", 50e6 },
    { "lookup.(disk|qtMeta).(hit|miss)/.*", "bare", 1.05 },
    { "setCurrentLanguage.withUi/.*", "bare", 1.1 },
    { "lookup.embedded.(app|qt).(hit|miss)/.*", "plain", 1.05 },
    { "lookup.embedded.afterEveryLanguage/.*", "plain", 2.0 },
    { "lookup.embedded.afterEveryLanguage/.*", "floor", 1.2 },
    { "setCurrentLanguage.embedded.withUi/.*", "plain", 1.05 },
    { "startup.embedded/.*", "plain", 1.1 },
    { "binary.embedded/.*", "bytes", 1.3 },
    { "binary.embedded/.*", "own_compressed_bytes", 1.3 },
    { "loadLanguage.guiAttack/.*", "under", 2e9 },
    { "lookup.guiAttack/.*", "under", 1e6 },
};

QString goalTable(const QMap<QString, QMap<QString, Measured>> &results)
{
    QString text;
    QTextStream out(&text);
    out << "| row | goal | measured | met |\n|---|---|---:|---|\n";
    for (const Goal &goal : goals) {
        const QRegularExpression rows(
            QRegularExpression::anchoredPattern(QLatin1String(goal.rows)));
        for (auto row = results.constBegin(); row != results.constEnd(); ++row) {
            const Measured lib = row->value(QStringLiteral("lib"));
            if (!rows.match(row.key()).hasMatch() || !row->contains(QStringLiteral("lib")))
                continue;
            QString wanted, measured;
            bool met = false;
            if (QLatin1String(goal.against).endsWith(QLatin1String("bytes"))) {
                const QString counter = QLatin1String(goal.against);
                const double bytes = lib.counters.value(counter);
                const double bound = lib.counters.value(QStringLiteral("bound"));
                wanted = counter == QLatin1String("bytes")
                    ? QStringLiteral("≤ %1 × bound bytes").arg(goal.limit, 0, 'f', 2)
                    : QStringLiteral("%1 ≤ %2 × bound").arg(counter).arg(goal.limit, 0, 'f', 2);
                measured = QStringLiteral("%1 of %2 bytes: %3")
                               .arg(bytes, 0, 'f', 0)
                               .arg(bound, 0, 'f', 0)
                               .arg(bytes / bound, 0, 'f', 2);
                met = bound > 0 && bytes <= goal.limit * bound;
            } else if (QLatin1String(goal.against) == QLatin1String("under")) {
                wanted = QStringLiteral("under %1").arg(duration(goal.limit));
                measured = duration(lib.nanoseconds);
                met = lib.nanoseconds <= goal.limit;
            } else if (QLatin1String(goal.against) == QLatin1String("time")) {
                const double allocations
                    = lib.counters.value(QStringLiteral("allocations_per_call"));
                wanted = QStringLiteral("under %1 ns, no allocation").arg(goal.limit);
                measured = QStringLiteral("%1, %2 allocations")
                               .arg(duration(lib.nanoseconds))
                               .arg(allocations);
                met = lib.nanoseconds <= goal.limit && allocations == 0;
            } else {
                const QString against = QLatin1String(goal.against);
                if (!row->contains(against))
                    continue;
                const double ratio = lib.nanoseconds / row->value(against).nanoseconds;
                wanted = QStringLiteral("≤ %1 × %2").arg(goal.limit, 0, 'f', 2).arg(against);
                measured = QString::number(ratio, 'f', 2);
                met = ratio <= goal.limit;
            }
            out << "| " << row.key() << " | " << wanted << " | " << measured << " | "
                << (met ? "yes" : "**no**") << " |\n";
        }
    }
    return text;
}

const char resultsBegin[] = "<!-- results: written by ./build.sh bench --write BENCHMARKS.md -->\n";
const char resultsEnd[] = "<!-- end of results -->";

// Puts text in place of what stands between the results markers of the file.
bool writeInto(const QString &path, const QString &text)
{
    const QString begin = QString::fromUtf8(resultsBegin);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString document = QString::fromUtf8(file.readAll());
    file.close();
    const int from = document.indexOf(begin);
    const int to = document.indexOf(QLatin1String(resultsEnd), from);
    if (from < 0 || to < 0)
        return false;
    document.replace(from + begin.size(), to - from - begin.size(), text);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(document.toUtf8()) >= 0;
}

QString cpuModel()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    return QStringLiteral("an unknown processor");
}

int table(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repetitions = 9;
    QRegularExpression filter(QStringLiteral("."));
    QString writeTo;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--repetitions") && i + 1 < args.size()) {
            repetitions = qMax(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--filter") && i + 1 < args.size()) {
            filter.setPattern(args.at(++i));
        } else if (args.at(i) == QLatin1String("--write") && i + 1 < args.size()) {
            writeTo = args.at(++i);
        } else {
            QTextStream(stderr)
                << "usage: corvessa-bench [--repetitions N] [--filter REGEX] [--write FILE]\n";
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
        const QString key = name.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/')
            + name.section(QLatin1Char('/'), 2, 2);
        if (filter.match(key).hasMatch())
            rows[key] << name;
    }

    QString text;
    QTextStream out(&text);
    out << "Measured " << QDate::currentDate().toString(Qt::ISODate) << ": medians of "
        << repetitions << " repetitions, each row in a fresh process pinned to one CPU; "
        << QSysInfo::prettyProductName() << ", Linux " << QSysInfo::kernelVersion() << ", "
        << cpuModel() << ", " << QThread::idealThreadCount() << " logical CPUs, Qt " << qVersion()
        << ".\n\n"
        << "| operation | size | library | compared with: time, library / it | counters |\n"
        << "|---|---:|---:|---|---|\n";
    // Shown as it is measured, a row at a time.
    int shown = 0;
    const auto show = [&] {
        out.flush();
        QTextStream(stdout) << text.mid(shown);
        shown = text.size();
    };
    bool failed = false;
    QMap<QString, QMap<QString, Measured>> results;
    for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
        QTextStream(stderr) << row.key() << '\n';
        const QMap<QString, Measured> measured = runRow(row.value(), repetitions);
        const Measured lib = measured.value(QStringLiteral("lib"));
        if (!measured.contains(QStringLiteral("lib"))) {
            QTextStream(stderr) << "corvessa-bench: no result for " << row.key() << '\n';
            failed = true;
            continue;
        }
        results.insert(row.key(), measured);
        QStringList others;
        for (auto it = measured.constBegin(); it != measured.constEnd(); ++it) {
            if (it.key() == QLatin1String("lib"))
                continue;
            const QString counters = countersOf(*it);
            others << QStringLiteral("%1 %2, %3%4")
                          .arg(it.key(), duration(it->nanoseconds),
                              QString::number(lib.nanoseconds / it->nanoseconds, 'f', 2),
                              counters.isEmpty() ? QString()
                                                 : QStringLiteral(" (%1)").arg(counters));
        }
        out << "| " << row.key().section(QLatin1Char('/'), 0, 0) << " | "
            << row.key().section(QLatin1Char('/'), 1) << " | " << duration(lib.nanoseconds) << " | "
            << others.join(QStringLiteral("; ")) << " | " << countersOf(lib) << " |\n";
        show();
    }
    out << "\nThe goals:\n\n" << goalTable(results);
    show();
    if (!writeTo.isEmpty() && !writeInto(writeTo, text)) {
        QTextStream(stderr) << "corvessa-bench: cannot write the results into " << writeTo
                            << ", which needs the results markers\n";
        return 1;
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

    // The rows of a GUI host run under a QGuiApplication, offscreen.
    bool gui = false;
    for (int i = 1; i < argc; ++i)
        gui = gui
            || (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0
                && std::strstr(argv[i], "gui"));
    benchmark::Initialize(&argc, argv);
    if (gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(
        gui ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    // The library writes one debug line per directory it scans, and so do the bare loops.
    qInstallMessageHandler(dropMessage);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
