// SPDX-License-Identifier: BSD-3-Clause
// What the benchmarks share: generated catalogues, the host's ":/qm" made of them, the heap
// counters, and the library's registry opened up so that each iteration can start afresh.
#ifndef CORVESSA_BENCHSUPPORT_H
#define CORVESSA_BENCHSUPPORT_H

#include "privateaccess.h"
#include "qmbytes.h"
#include "rccbytes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QResource>
#include <QtCore/QString>
#include <QtCore/QTranslator>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

// The five file suffixes, in the order files are spread over them.
inline const char *suffix(int i)
{
    static const char *const suffixes[] = { "zh_CN", "en", "zh_TW", "ru", "pt" };
    return suffixes[i % 5];
}

// A sound catalogue as lrelease writes it: `messages` messages "message <i>" in `context`,
// each translated by a sentence of about forty characters.
inline QByteArray catalogue(int messages, const QByteArray &context = "Host")
{
    using namespace qmbytes;
    QByteArray records;
    std::vector<std::pair<quint32, quint32>> entries;
    for (int i = 0; i < messages; ++i) {
        const QByteArray source = "message " + QByteArray::number(i);
        entries.emplace_back(elfHash(source), quint32(records.size()));
        records += message(
            context, source, QStringLiteral("Translated sentence number %1 of the host").arg(i));
    }
    std::sort(entries.begin(), entries.end());
    QByteArray table;
    for (const auto &entry : entries)
        table += u32(entry.first) + u32(entry.second);
    return file({ block(0x42, table), block(0x69, records) });
}

// A host's ":/qm": registered for the life of the process, beside the library's catalogue.
inline void registerResourceFolder(const rccbytes::Collection &collection)
{
    static std::vector<QByteArray> kept;
    kept.push_back(collection.bytes());
    QResource::registerResource(reinterpret_cast<const uchar *>(kept.back().constData()));
}

// Notes every translator installed from now on (installtracker.cpp), and removes and deletes
// those noted so far.
void trackInstalledTranslators(bool on);
void deleteTrackedTranslators();

// Heap counters of the calling thread, kept by the malloc family of countingmalloc.cpp.
struct HeapCount
{
    std::int64_t allocations = 0;
    std::int64_t liveBytes = 0;
};
HeapCount heapCount();

// A host's user interface: it looks 2,000 texts up again on every language change, as a
// window re-translates its labels in changeEvent(): "message 0" to "message <distinct - 1>" of
// the context Host, in turn.
class Retranslating : public QObject
{
public:
    explicit Retranslating(bool on, int distinct = 50)
    {
        for (int i = 0; i < 2000; ++i)
            m_texts.push_back("message " + QByteArray::number(i % distinct));
        if (on)
            QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) {
            for (const QByteArray &text : m_texts)
                benchmark::DoNotOptimize(QCoreApplication::translate("Host", text.constData()));
            ++events;
        }
        return false;
    }
    int events = 0;

private:
    std::vector<QByteArray> m_texts;
};

} // namespace bench

#endif // CORVESSA_BENCHSUPPORT_H
