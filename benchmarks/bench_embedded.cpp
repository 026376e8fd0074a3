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

void lookup(benchmark::State &state, bool library, int text)
{
    if (!registerCollection(library ? CORVESSA_BENCH_EMBEDDED : CORVESSA_BENCH_PLAIN44)) {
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

const bool registered = [] {
    const char *const names[] = { "lookup.embedded.app.hit", "lookup.embedded.app.miss",
        "lookup.embedded.qt.hit", "lookup.embedded.qt.miss" };
    for (int text = 0; text < 4; ++text) {
        const QByteArray name = names[text];
        benchmark::RegisterBenchmark((name + "/lib/de").constData(), lookup, true, text)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/plain/de").constData(), lookup, false, text)
            ->UseRealTime();
    }
    for (const char *side : { "lib", "plain", "floor" }) {
        benchmark::RegisterBenchmark(
            (QByteArray("lookup.embedded.afterEveryLanguage/") + side + "/44").constData(),
            afterEveryLanguage, side)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
