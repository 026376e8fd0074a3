// SPDX-License-Identifier: BSD-3-Clause
// What the translations helper costs a host's build and binary: a clean Release build of a
// 40-language set of real size with the helper, beside the same project built with plain
// qt_add_translation and AUTORCC; and the bytes Qt's catalogues add to a binary, beside Qt's
// own files that the host's languages take and one full catalogue of Qt's source texts.

#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <sched.h>

namespace {

bool run(const QString &program, const QStringList &args, const QString &dir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        process.setWorkingDirectory(dir);
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
        return false;
    }
    return true;
}

// The set: Qt's qtbase catalogue of each of its languages as an application's .ts file, and
// eleven more languages made from a neighbour's, 40 in all (about 1,800 messages each).
QString languageSet()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (made)
        return dir.path();
    made = true;
    const QString qt = qtTranslationsPath();
    QList<QPair<QString, QString>> languages; // locale, Qt's file it takes
    for (const QString &file : QDir(qt).entryList({ QStringLiteral("qtbase_*.qm") }, QDir::Files)) {
        const QString locale = file.mid(7, file.size() - 10);
        if (locale != QLatin1String("en"))
            languages.append({ locale, file });
    }
    const char *const extra[][2] = { { "gl", "es" }, { "lt", "lv" }, { "sl", "hr" }, { "sv", "da" },
        { "nb", "da" }, { "pt_PT", "pt_BR" }, { "es_MX", "es" }, { "fr_CA", "fr" },
        { "de_AT", "de" }, { "ro", "it" }, { "et", "fi" }, { "el", "bg" } };
    for (const auto &pair : extra) {
        if (languages.size() < 40)
            languages.append({ QLatin1String(pair[0]),
                QStringLiteral("qtbase_%1.qm").arg(QLatin1String(pair[1])) });
    }
    QList<QStringList> conversions;
    for (const auto &language : languages) {
        if (!run(QStringLiteral(CORVESSA_LCONVERT),
                { QStringLiteral("-i"), qt + QLatin1Char('/') + language.second,
                    QStringLiteral("-target-language"), language.first, QStringLiteral("-o"),
                    dir.filePath(QStringLiteral("app_%1.ts").arg(language.first)) }))
            return dir.path();
    }
    return dir.path();
}

// Writes a project of the set, configures it into a fresh directory and builds it with every
// core; returns the build's seconds, or a negative number when it fails.
double cleanBuild(bool helper)
{
    const QString set = languageSet();
    QTemporaryDir project;
    const QString major = QString::number(QT_VERSION_MAJOR);
    QString cmake = QStringLiteral("cmake_minimum_required(VERSION 3.16)\n"
                                   "project(BuildBench LANGUAGES CXX)\n"
                                   "find_package(Qt%1 REQUIRED COMPONENTS Core LinguistTools)\n"
                                   "file(GLOB ts \"%2/*.ts\")\n")
                        .arg(major, set);
    if (helper) {
        cmake += QStringLiteral(
            "add_executable(corvessa_tscomplete IMPORTED)\n"
            "set_target_properties(corvessa_tscomplete PROPERTIES IMPORTED_LOCATION \"%1\")\n"
            "set_property(GLOBAL PROPERTY _CORVESSA_TSCOMPLETE corvessa_tscomplete)\n"
            "set(CORVESSA_QT_MAJOR_VERSION %2)\n"
            "include(\"%3/cmake/CorvessaTranslations.cmake\")\n"
            "add_executable(app main.cpp)\n"
            "target_link_libraries(app PRIVATE Qt%2::Core)\n"
            "corvessa_add_translations(app ${ts} QUIET)\n")
                     .arg(QStringLiteral(CORVESSA_TSCOMPLETE), major,
                         QStringLiteral(CORVESSA_SOURCE_DIR));
    } else {
        cmake += QStringLiteral(
            "qt%1_add_translation(qm ${ts})\n"
            "set(entries)\n"
            "foreach(file IN LISTS qm)\n"
            "    get_filename_component(name \"${file}\" NAME)\n"
            "    string(APPEND entries \"<file alias=\\\"${name}\\\">${file}</file>\\n\")\n"
            "endforeach()\n"
            "file(WRITE \"${CMAKE_CURRENT_BINARY_DIR}/app.qrc\" \"<RCC><qresource "
            "prefix=\\\"/qm\\\">${entries}</qresource></RCC>\\n\")\n"
            "add_custom_target(app_qm DEPENDS ${qm})\n"
            "add_executable(app main.cpp \"${CMAKE_CURRENT_BINARY_DIR}/app.qrc\")\n"
            "set_target_properties(app PROPERTIES AUTORCC ON AUTOGEN_TARGET_DEPENDS app_qm)\n"
            "target_link_libraries(app PRIVATE Qt%1::Core)\n")
                     .arg(major);
    }
    writeFile(project.filePath(QStringLiteral("CMakeLists.txt")), cmake.toUtf8());
    writeFile(project.filePath(QStringLiteral("main.cpp")),
        "#include <QtCore/QCoreApplication>\n"
        "int main(int argc, char **argv) { QCoreApplication app(argc, argv); return 0; }\n");
    const QString build = project.filePath(QStringLiteral("build"));
    if (!run(QStringLiteral(CORVESSA_CMAKE_COMMAND),
            { QStringLiteral("-S"), project.path(), QStringLiteral("-B"), build,
                QStringLiteral("-G"), QStringLiteral("Ninja"),
                QStringLiteral("-DCMAKE_BUILD_TYPE=Release") }))
        return -1;
    QElapsedTimer timer;
    timer.start();
    if (!run(QStringLiteral(CORVESSA_CMAKE_COMMAND),
            { QStringLiteral("--build"), build, QStringLiteral("-j"),
                QString::number(QThread::idealThreadCount()) }))
        return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    return QFileInfo::exists(build + QStringLiteral("/app")) ? seconds : -1;
}

void buildTime(benchmark::State &state, bool helper)
{
    // The rows run pinned to one CPU; a build is held to the same -j on every core.
    cpu_set_t every;
    CPU_ZERO(&every);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &every);
    sched_setaffinity(0, sizeof every, &every);
    for (auto _ : state) {
        const double seconds = cleanBuild(helper);
        if (seconds < 0) {
            state.SkipWithError("the build failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

qint64 bytesOf(const QString &dir, const QString &pattern)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(dir).entryInfoList({ pattern }, QDir::Files))
        bytes += file.size();
    return bytes;
}

// The bytes of Qt's catalogues that the helper embeds for the Widgets example (its
// catalogues under ":/qm" and the files beside it they depend on), against the bound: Qt's
// own files that its languages take, once each, and one full catalogue of Qt's source texts.
void qtCatalogueBytes(benchmark::State &state)
{
    const QString out = QStringLiteral(CORVESSA_BENCH_COMPLETED);
    const QDir shared(out + QStringLiteral("/corvessa"));
    qint64 embedded = bytesOf(out + QStringLiteral("/qm"), QStringLiteral("qtbase_*.qm"));
    qint64 own = 0;
    qint64 full = 0;
    for (const QString &dir : shared.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString qt = shared.filePath(dir) + QStringLiteral("/qt");
        embedded += bytesOf(qt, QStringLiteral("qtbase_*.qm"));
        full += bytesOf(qt, QStringLiteral("qtbase_source.qm"));
        for (const QFileInfo &file :
            QDir(qt).entryInfoList({ QStringLiteral("qtbase_*.qm") }, QDir::Files)) {
            if (file.fileName() != QLatin1String("qtbase_source.qm"))
                own += QFileInfo(qtTranslationsPath() + QLatin1Char('/') + file.fileName()).size();
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(embedded);
    state.counters["bytes"] = double(embedded);
    state.counters["bound"] = double(own + full);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("build.translations/lib/40", buildTime, true)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("build.translations/plain/40", buildTime, false)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("binary.qtCatalogues/lib/widgets", qtCatalogueBytes)
        ->Iterations(1);
    return true;
}();

} // namespace
