// SPDX-License-Identifier: BSD-3-Clause
// Switching: setCurrentLanguage() back and forth between two keys with k translators each,
// and the cost the built-in catalogue adds to the host's own lookups while Chinese is current.

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QMap>

#include <utility>
#include <vector>

namespace {

// ":/qm" with k files for English and k for Russian, once per process: the library's and the
// bare benchmark of a row share the instance and its translators.
void registerTwoLanguages(int k)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray contents = bench::catalogue(50);
    rccbytes::Collection collection;
    for (int i = 0; i < k; ++i) {
        collection.addFile(QStringLiteral("qm/app%1_en.qm").arg(i), contents);
        collection.addFile(QStringLiteral("qm/app%1_ru.qm").arg(i), contents);
    }
    bench::registerResourceFolder(collection);
}

using bench::Retranslating;

void switchLib(benchmark::State &state, int k, bool ui)
{
    registerTwoLanguages(k);
    Retranslating receiver(ui);
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage();
    const QString keys[] = { QStringLiteral("en"), QStringLiteral("ru") };
    lan->setCurrentLanguage(keys[0]);
    lan->setCurrentLanguage(keys[1]);
    int next = 0;
    receiver.events = 0;
    for (auto _ : state) {
        lan->setCurrentLanguage(keys[next]);
        next ^= 1;
    }
    if (ui)
        state.counters["events_per_switch"] = double(receiver.events) / double(state.iterations());
}

// The bare sequence: record the key, set the default locale, remove and install the key's
// translators, and rebuild the display-name map of the registry's keys.
void switchBare(benchmark::State &state, int k, bool ui)
{
    registerTwoLanguages(k);
    QCorvessa *lan = QCorvessa::self();
    lan->loadAllLanguage(); // the same translators, filed the same way
    const QMap<QString, QList<QTranslator *>> registry = translatorMap(lan);
    const QMap<QString, QString> names
        = { { QStringLiteral("cn"), QObject::tr("STR_CHINESE_SIMPLIFIED") },
              { QStringLiteral("en"), QObject::tr("STR_ENGLISH") },
              { QStringLiteral("ru"), QObject::tr("STR_RUSSIAN") } };
    const QString keys[] = { QStringLiteral("en"), QStringLiteral("ru") };
    // A host picks the locale of the key from a table of its own, made once.
    const std::pair<QString, QLocale> locales[] = {
        { QStringLiteral("cn"), QLocale(QLocale::Chinese, QLocale::China) },
        { QStringLiteral("en"), QLocale(QLocale::English, QLocale::UnitedStates) },
        { QStringLiteral("tw"), QLocale(QLocale::Chinese, QLocale::Taiwan) },
        { QStringLiteral("ru"), QLocale(QLocale::Russian, QLocale::RussianFederation) },
        { QStringLiteral("pt"), QLocale(QLocale::Portuguese, QLocale::Brazil) },
    };
    QString current;
    QMap<QString, QString> languageMap;
    int next = 0;
    Retranslating receiver(ui);
    for (auto _ : state) {
        const QString key = keys[next].toLower();
        const auto found = registry.constFind(key);
        current = key;
        for (const auto &locale : locales) {
            if (locale.first == key) {
                QLocale::setDefault(locale.second);
                break;
            }
        }
        for (QTranslator *translator : found.value())
            QCoreApplication::removeTranslator(translator);
        for (QTranslator *translator : found.value())
            QCoreApplication::installTranslator(translator);
        languageMap.clear();
        for (auto it = registry.keyBegin(); it != registry.keyEnd(); ++it)
            languageMap.insert(names.value(*it), *it);
        next ^= 1;
    }
    if (ui)
        state.counters["events_per_switch"] = double(receiver.events) / double(state.iterations());
    benchmark::DoNotOptimize(languageMap);
}

// The host's Chinese file, with Simplified Chinese current: the library puts its own catalogue
// in front of it; the bare host installs its file alone. Each run leaves nothing installed.
void hostLookup(benchmark::State &state, bool withCatalogue, bool hit)
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        rccbytes::Collection collection;
        collection.addFile(QStringLiteral("qm/app_zh_CN.qm"), bench::catalogue(300));
        bench::registerResourceFolder(collection);
    }
    QCorvessa *lan = QCorvessa::self();
    QTranslator bare;
    if (withCatalogue) {
        lan->loadAllLanguage();
        lan->setCurrentLanguage(QStringLiteral("cn"));
        if (translatorMap(lan).value(QStringLiteral("cn")).size() != 2)
            state.SkipWithError("the host's file and the catalogue are not both filed");
    } else {
        if (!bare.load(QStringLiteral(":/qm/app_zh_CN.qm")))
            state.SkipWithError("no :/qm/app_zh_CN.qm");
        QCoreApplication::installTranslator(&bare);
    }
    const char *source = hit ? "message 150" : "a text the host never translated";
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::translate("Host", source));
    if (withCatalogue) {
        for (QTranslator *translator : translatorMap(lan).value(QStringLiteral("cn")))
            QCoreApplication::removeTranslator(translator);
    }
}

const bool registered = [] {
    for (int k : { 1, 10, 100 }) {
        const QByteArray n = QByteArray::number(k);
        benchmark::RegisterBenchmark(
            ("setCurrentLanguage/lib/" + n).constData(), switchLib, k, false)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("setCurrentLanguage/bare/" + n).constData(), switchBare, k, false)
            ->UseRealTime();
    }
    // A switch with a user interface behind it that re-translates 2,000 texts on each change.
    benchmark::RegisterBenchmark("setCurrentLanguage.withUi/lib/10", switchLib, 10, true)
        ->UseRealTime();
    benchmark::RegisterBenchmark("setCurrentLanguage.withUi/bare/10", switchBare, 10, true)
        ->UseRealTime();
    benchmark::RegisterBenchmark("hostLookup.hit/lib/cn", hostLookup, true, true);
    benchmark::RegisterBenchmark("hostLookup.hit/bare/cn", hostLookup, false, true);
    benchmark::RegisterBenchmark("hostLookup.miss/lib/cn", hostLookup, true, false);
    benchmark::RegisterBenchmark("hostLookup.miss/bare/cn", hostLookup, false, false);
    return true;
}();

} // namespace
