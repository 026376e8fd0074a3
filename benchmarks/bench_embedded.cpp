// SPDX-License-Identifier: BSD-3-Clause
// The embedded path that nearly every host takes: loadAllLanguage() over the catalogues the
// translations helper compiled into ":/qm" (44 languages of a partial application catalogue,
// with Qt's qtbase catalogues), beside a plain host, which ships lrelease's output of each file
// in its resources, compressed as AUTORCC compresses, and loads the current language's file and
// Qt's qtbase_<lang>.qm from Qt's directory, one QTranslator each (Qt's installed first, so the
// application's answers first). Lookups of the application's texts and of Qt's, hits and
// misses, with German current; and a miss once every language has been chosen, whose
// translators the library keeps installed behind the current one, beside the plain host and a
// floor: the plain host with as many more translators installed that answer nothing at once.

#include "benchsupport.h"
#include "testsupport.h"

#include <qcorvessa.h>

#include <benchmark/benchmark.h>

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QResource>
#include <QtCore/QTranslator>

#include <memory>
#include <vector>

namespace {

QStringList languages()
{
    return QString::fromLatin1(CORVESSA_BENCH_LANGUAGES).split(QLatin1Char(','));
}

bool registerCollection(const char *path)
{
    return QResource::registerResource(QString::fromLocal8Bit(path));
}

// A translator that answers nothing at once: the least Qt's loop over the installed
// translators can ask of one.
class Nothing : public QTranslator
{
public:
    QString translate(const char *, const char *, const char *, int) const override
    {
        return QString();
    }
    bool isEmpty() const override { return false; }
};

// The plain host's translators of one language, and the floor's that answer nothing, behind.
struct PlainHost
{
    PlainHost(const QString &language, int nothing)
    {
        for (int i = 0; i < nothing; ++i)
            install(new Nothing);
        auto *qt = new QTranslator;
        if (qt->load(QStringLiteral("qtbase_") + language, ::qtTranslationsPath()))
            install(qt);
        else
            delete qt;
        auto *app = new QTranslator;
        ok = app->load(QStringLiteral(":/plain/app_") + language);
        install(app);
    }
    ~PlainHost()
    {
        for (auto &translator : translators)
            QCoreApplication::removeTranslator(translator.get());
    }
    void install(QTranslator *translator)
    {
        translators.emplace_back(translator);
        QCoreApplication::installTranslator(translator);
    }
    std::vector<std::unique_ptr<QTranslator>> translators;
    bool ok = false;
};

struct Text
{
    const char *context;
    const char *source;
};

// Hits and misses of the application's texts and of Qt's, with German current.
const Text texts[] = {
    { "Host", "message 1" }, // translated
    { "Host", "message 5" }, // left unfinished: the source text
    { "QPlatformTheme", "Cancel" }, // Qt's, translated
    { "QPlatformTheme", "a text Qt has not" },
};

// The collection of a side: the helper's with Qt's catalogues embedded (lib) or read from Qt's
// directory (system), stored or compressed, or the plain host's.
const char *collectionOf(const char *side)
{
    if (qstrcmp(side, "system") == 0)
        return CORVESSA_BENCH_SYSTEM44;
    if (qstrcmp(side, "compressed") == 0)
        return CORVESSA_BENCH_COMPRESSED44;
    if (qstrcmp(side, "plain") == 0 || qstrcmp(side, "floor") == 0)
        return CORVESSA_BENCH_PLAIN44;
    return CORVESSA_BENCH_EMBEDDED;
}

void lookup(benchmark::State &state, const char *side, int text)
{
    const bool library = qstrcmp(side, "plain") != 0;
    if (!registerCollection(collectionOf(side))) {
        state.SkipWithError("the resource collection is not there");
        return;
    }
    std::unique_ptr<PlainHost> plain;
    if (library) {
        QCorvessa::self()->loadAllLanguage();
        QCorvessa::self()->setCurrentLanguage(QStringLiteral("de"));
    } else {
        plain.reset(new PlainHost(QStringLiteral("de"), 0));
    }
    const Text &t = texts[text];
    if (text == 0 && QCoreApplication::translate(t.context, t.source) != QLatin1String("de 1"))
        state.SkipWithError("German does not answer");
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate(t.context, t.source));
}

// A miss once every language has been chosen, German last.
void afterEveryLanguage(benchmark::State &state, const char *side)
{
    const QStringList all = languages();
    const bool library = qstrcmp(side, "lib") == 0;
    if (!registerCollection(library ? CORVESSA_BENCH_EMBEDDED : CORVESSA_BENCH_PLAIN44)) {
        state.SkipWithError("the resource collection is not there");
        return;
    }
    std::unique_ptr<PlainHost> plain;
    if (library) {
        QCorvessa *lan = QCorvessa::self();
        lan->loadAllLanguage();
        for (const QString &language : all)
            lan->setCurrentLanguage(language);
        lan->setCurrentLanguage(QStringLiteral("de"));
    } else {
        // The floor: as many translators as the library's behind the current one.
        const bool floor = qstrcmp(side, "floor") == 0;
        plain.reset(new PlainHost(QStringLiteral("de"), floor ? int(all.size()) - 1 : 0));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Host", "a text no catalogue has"));
}

// A switch between German and French with a user interface that re-translates 2,000 texts on
// every language change: the library's setCurrentLanguage(), beside the plain host's remove,
// load and install of the two translators of the language.
void switchWithUi(benchmark::State &state, bool library)
{
    if (!registerCollection(library ? CORVESSA_BENCH_EMBEDDED : CORVESSA_BENCH_PLAIN44)) {
        state.SkipWithError("the resource collection is not there");
        return;
    }
    const QString keys[] = { QStringLiteral("de"), QStringLiteral("fr") };
    QCorvessa *lan = library ? QCorvessa::self() : nullptr;
    std::unique_ptr<PlainHost> plain;
    if (library) {
        lan->loadAllLanguage();
        lan->setCurrentLanguage(keys[1]);
    } else {
        plain.reset(new PlainHost(keys[1], 0));
    }
    bench::Retranslating ui(true, 300);
    int next = 0;
    for (auto _ : state) {
        if (library)
            lan->setCurrentLanguage(keys[next]);
        else
            plain.reset(new PlainHost(keys[next], 0));
        next ^= 1;
    }
    state.counters["events_per_switch"] = double(ui.events) / double(state.iterations());
}

// Start-up to the first translated text: the library's loadAllLanguage() of every language,
// the switch to German and one lookup, each time with a new instance; with the catalogues
// stored as the helper stores them, or compressed (COMPRESS); beside the plain host's load of
// German's two files, its install and the lookup.
void startup(benchmark::State &state, const char *side, int languages)
{
    const bool plain = qstrcmp(side, "plain") == 0;
    const QString collection = QString::fromLocal8Bit(languages == 100
            ? (plain ? CORVESSA_BENCH_PLAIN100 : CORVESSA_BENCH_EMBEDDED100)
            : collectionOf(side));
    // The sides run interleaved in one process: each its own collection under ":/qm".
    if (!QResource::registerResource(collection)) {
        state.SkipWithError("the resource collection is not there");
        return;
    }
    QCorvessa *lan = plain ? nullptr : QCorvessa::self();
    for (auto _ : state) {
        if (plain) {
            const PlainHost host(QStringLiteral("de"), 0);
            benchmark::DoNotOptimize(QCoreApplication::translate("Host", "message 1"));
            state.PauseTiming();
        } else {
            lan->loadAllLanguage();
            lan->setCurrentLanguage(QStringLiteral("de"));
            benchmark::DoNotOptimize(QCoreApplication::translate("Host", "message 1"));
            state.PauseTiming();
            discardInstance(lan);
            lan = QCorvessa::self();
        }
        state.ResumeTiming();
    }
    if (lan)
        discardInstance(lan);
    QResource::unregisterResource(collection);
}

qint64 sizeOf(const char *path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).size();
}

// The bytes each way adds to a binary: the helper's collection (its resource data, as rcc
// writes it), stored as it is and compressed, and Qt's catalogues within it, beside the plain
// host's, which embeds its own files compressed and reads Qt's from Qt's directory.
void binary(benchmark::State &state)
{
    qint64 qt = 0;
    qint64 ownCompressed = 0;
    QDirIterator it(QStringLiteral(CORVESSA_BENCH_EMBEDDED_OUT), { "*.qm" }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/staging/")))
            continue;
        if (path.contains(QLatin1String("/qt/"))) {
            qt += QFileInfo(path).size();
            continue;
        }
        // What COMPRESS stores of the application's own: zlib at rcc's level, after its length.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            ownCompressed += qMin(file.size(), qint64(qCompress(file.readAll()).size()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qt);
    const double stored = double(sizeOf(CORVESSA_BENCH_EMBEDDED));
    const double compressed = double(sizeOf(CORVESSA_BENCH_COMPRESSED44));
    const double plain = double(sizeOf(CORVESSA_BENCH_PLAIN44));
    // bytes and bound: the application's own catalogues against the plain host's.
    state.counters["bytes"] = stored - double(qt);
    state.counters["bound"] = plain;
    state.counters["stored_bytes"] = stored;
    state.counters["compressed_bytes"] = compressed;
    state.counters["qt_bytes"] = double(qt);
    // With Qt's catalogues read from Qt's directory: the application's own, Qt's source texts
    // and each language's names of Qt's files.
    state.counters["system_bytes"] = double(sizeOf(CORVESSA_BENCH_SYSTEM44));
    state.counters["own_compressed_bytes"] = double(ownCompressed);
}

const bool registered = [] {
    const char *const names[] = { "lookup.embedded.app.hit", "lookup.embedded.app.miss",
        "lookup.embedded.qt.hit", "lookup.embedded.qt.miss" };
    for (int text = 0; text < 4; ++text) {
        const QByteArray name = names[text];
        for (const char *side : { "lib", "system", "plain" }) {
            benchmark::RegisterBenchmark(
                (name + '/' + side + "/de").constData(), lookup, side, text)
                ->UseRealTime();
        }
    }
    for (const char *side : { "lib", "plain", "floor" }) {
        benchmark::RegisterBenchmark(
            (QByteArray("lookup.embedded.afterEveryLanguage/") + side + "/44").constData(),
            afterEveryLanguage, side)
            ->UseRealTime();
    }
    for (const char *side : { "lib", "compressed", "system", "plain" }) {
        benchmark::RegisterBenchmark(
            (QByteArray("startup.embedded/") + side + "/44").constData(), startup, side, 44)
            ->UseRealTime();
    }
    for (const char *side : { "lib", "plain" }) {
        benchmark::RegisterBenchmark(
            (QByteArray("startup.embedded/") + side + "/100").constData(), startup, side, 100)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("binary.embedded/lib/44", binary);
    for (bool library : { true, false }) {
        benchmark::RegisterBenchmark(library ? "setCurrentLanguage.embedded.withUi/lib/2000"
                                             : "setCurrentLanguage.embedded.withUi/plain/2000",
            switchWithUi, library)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
