// SPDX-License-Identifier: BSD-3-Clause
// The structure check of .qm files: bytes in, a verdict out. It does no I/O of its own; the
// catalogues a file depends on come through a CatalogueSource.

#include "qmcheck_p.h"

#include "qmblocks_p.h"

#include <cstring>
#include <vector>

namespace corvessa {

namespace {

using qm::Block;
using qm::u16;
using qm::u32;
using namespace qm; // the tags

// Message records.
enum Record : uchar {
    End = 1,
    Translation = 3,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

// A tree, counted the way Qt creates translators, that passes maxCatalogues.
Refusal tooManyCatalogues()
{
    return { Refusal::Tree,
        QStringLiteral("more than %1 catalogues in the dependency tree").arg(maxCatalogues) };
}

Refusal damaged(QString text)
{
    return { Refusal::Damaged, std::move(text) };
}

Refusal tooLarge(QString text)
{
    return { Refusal::TooLarge, std::move(text) };
}

Refusal at(const char *what, quint64 offset)
{
    return damaged(QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(offset));
}

enum class Step { Next, End, Bad };

// Reads the message record at pos, which must lie inside the block, and moves pos past it.
Q_ALWAYS_INLINE Step readRecord(const uchar *m, quint64 size, quint64 &pos)
{
    // The tags a message may hold besides End: each is followed by four bytes.
    static constexpr bool record[256]
        = { false, false, false, true, false, true, true, true, true };
    const uchar tag = m[pos];
    if (tag == End) {
        ++pos;
        return Step::End;
    }
    if (!record[tag] || size - pos < 5)
        return Step::Bad;
    const quint32 length = u32(m + pos + 1);
    pos += 5;
    if (tag == Obsolete1)
        return Step::Next; // four bytes of its own, no length
    if (tag == Translation) {
        // An empty translation is stored with the null length 0xFFFFFFFF, which the reader
        // takes for the end of the message; lrelease goes on with the next record.
        if (length == 0xFFFFFFFFu)
            return Step::Next;
        if (length & 1)
            return Step::Bad;
    }
    if (length > size - pos)
        return Step::Bad;
    pos += length;
    return Step::Next;
}

// Whether a lookup can ever reach each hash entry. QTranslator binary-searches the table for
// the hash of the text asked for, steps back to the first entry of the run of equal hashes it
// landed in and walks that run. In a sorted table that reaches every entry but those of hash 0,
// which no text has (a computed hash of 0 becomes 1); in an unsorted one the search may never
// land in some runs. Qt never reads the message of an unreachable entry.
std::vector<bool> reachableEntries(const Block &hashes, quint32 *longestRun)
{
    const quint32 count = hashes.size / 8;
    const auto hashAt = [&](quint32 i) { return u32(hashes.data + 8 * quint64(i)); };
    std::vector<bool> reachable(count, true);
    bool sorted = true;
    for (quint32 i = 1; i < count && sorted; ++i)
        sorted = hashAt(i - 1) <= hashAt(i);
    if (!sorted) {
        std::vector<quint32> runStart(count);
        for (quint32 i = 0; i < count; ++i)
            runStart[i] = i > 0 && hashAt(i) == hashAt(i - 1) ? runStart[i - 1] : i;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 h = hashAt(i);
            qint64 low = 0;
            qint64 high = qint64(count) - 1;
            qint64 landed = -1;
            while (low <= high) {
                const qint64 middle = low + (high - low) / 2;
                const quint32 hash = hashAt(quint32(middle));
                if (hash == h) {
                    landed = middle;
                    break;
                }
                if (hash < h)
                    low = middle + 1;
                else
                    high = middle - 1;
            }
            reachable[i] = landed >= 0 && runStart[quint32(landed)] == runStart[i];
        }
    }
    // And the most entries in a row that share one hash: what a lookup may walk.
    quint32 run = 0;
    *longestRun = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 hash = hashAt(i);
        if (hash == 0)
            reachable[i] = false;
        run = i > 0 && hash == hashAt(i - 1) ? run + 1 : 1;
        *longestRun = qMax(*longestRun, run);
    }
    return reachable;
}

// Walks each reachable entry's message to its End record, four at a time: a record's length
// says where the next one starts, so one walk waits on each of its loads, and four keep the
// processor busy. lrelease points each entry at a message of its own, so this reads the block
// about once. Returns false where a walk fails or passes a budget: entries that share messages
// would make this quadratic, and walkMarking() tells.
bool walkQuickly(const Block &hashes, const Block &messages, const std::vector<bool> &reachable)
{
    const uchar *m = messages.data;
    const quint64 size = messages.size;
    const quint64 budget = 2 * size + 64;
    const quint32 count = hashes.size / 8;
    quint64 walked = 0;
    quint32 next = 0;
    const auto take = [&](quint64 &pos) {
        while (next < count && !reachable[next])
            ++next;
        if (next == count)
            return false;
        pos = u32(hashes.data + 8 * quint64(next++) + 4);
        return true;
    };
    bool bad = false;
    bool over = false;
    const auto step = [&](quint64 &pos, bool &active, int &records) {
        if (!active)
            return;
        const quint64 start = pos;
        const Step step = readRecord(m, size, pos);
        walked += pos - start;
        bad = bad || step == Step::Bad || (step == Step::Next && pos >= size);
        over = over || ++records > maxMessageRecords;
        if (step == Step::End) {
            active = take(pos);
            records = 0;
        }
    };
    quint64 p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    int r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    bool a0 = take(p0), a1 = take(p1), a2 = take(p2), a3 = take(p3);
    while ((a0 || a1 || a2 || a3) && !over && !bad) {
        step(p0, a0, r0);
        step(p1, a1, r1);
        step(p2, a2, r2);
        step(p3, a3, r3);
        over = over || walked > budget;
    }
    return !bad && !over;
}

// Walks each reachable entry's message one by one, marking each record start it passes with
// the number of records from there to the End record; a walk stops at a mark, known to lead to
// an End record since a walk that fails fails the file, and adds what the mark says. So the
// work stays linear in the block's size, however many entries share a message, and every
// message a lookup can walk is held to maxMessageRecords.
Q_NEVER_INLINE Refusal walkMarking(
    const Block &hashes, const Block &messages, const std::vector<bool> &reachable)
{
    std::vector<quint16> toEnd(messages.size, 0);
    std::vector<quint64> path;
    for (quint32 i = 0; i < hashes.size / 8; ++i) {
        if (!reachable[i])
            continue;
        const quint32 offset = u32(hashes.data + 8 * quint64(i) + 4);
        path.clear();
        int records = 0;
        for (quint64 pos = offset;;) {
            if (toEnd[pos] != 0) {
                records = toEnd[pos];
                break;
            }
            path.push_back(pos);
            if (path.size() > size_t(maxMessageRecords))
                break;
            const Step step = readRecord(messages.data, messages.size, pos);
            if (step == Step::End)
                break;
            if (step == Step::Bad || pos >= messages.size)
                return damaged(QStringLiteral("damaged message at offset %1").arg(offset));
        }
        for (size_t p = path.size(); p-- > 0;)
            toEnd[path[p]] = quint16(qMin(++records, maxMessageRecords + 1));
        if (records > maxMessageRecords) {
            return tooLarge(QStringLiteral("a message of more than %1 records at offset %2")
                                .arg(maxMessageRecords)
                                .arg(offset));
        }
    }
    return Refusal();
}

Refusal checkHashesAndMessages(const Block &hashes, const Block &messages, quint32 *run)
{
    *run = 0;
    if (hashes.size % 8)
        return damaged(
            QStringLiteral("hash table length %1 is not a multiple of 8").arg(hashes.size));
    if (hashes.size == 0)
        return Refusal();
    const std::vector<bool> reachable = reachableEntries(hashes, run);
    // A lookup walks every entry of its text's hash: a flood of one hash makes each lookup
    // take seconds.
    if (*run > quint32(maxHashRun))
        return tooLarge(
            QStringLiteral("%1 hash entries share one hash, more than the %2 a lookup may walk")
                .arg(*run)
                .arg(maxHashRun));
    const quint32 count = hashes.size / 8;
    for (quint32 i = 0; i < count; ++i) {
        if (!reachable[i])
            continue;
        if (!messages.present)
            return damaged(QStringLiteral("hash table without messages"));
        if (u32(hashes.data + 8 * quint64(i) + 4) >= messages.size)
            return damaged(QStringLiteral("hash entry %1 points past the messages").arg(i));
    }
    if (walkQuickly(hashes, messages, reachable))
        return Refusal();
    return walkMarking(hashes, messages, reachable);
}

// The context table that lrelease -compress writes: a table size, slots, and chains of
// length-prefixed names that end in a zero length. Every chain a lookup can follow must end
// inside the block; lrelease itself sometimes leaves the last one open.
Refusal checkContexts(const Block &contexts)
{
    const uchar *c = contexts.data;
    const quint64 size = contexts.size;
    if (size < 2)
        return damaged(QStringLiteral("context table too short"));
    const quint32 tableSize = u16(c);
    if (tableSize == 0)
        return damaged(QStringLiteral("context table of size 0"));
    const quint64 pool = 2 + 2 * quint64(tableSize);
    if (size < pool)
        return damaged(QStringLiteral("context table slots run past the block"));

    std::vector<bool> good(size, false);
    for (quint32 slot = 0; slot < tableSize; ++slot) {
        const quint32 value = u16(c + 2 + 2 * slot);
        if (value == 0)
            continue;
        // As with messages, a marked position is known to reach a terminator.
        quint64 pos = pool + 2 * quint64(value);
        if (pos >= size)
            return damaged(QStringLiteral("context slot %1 points past the block").arg(slot));
        while (!good[pos]) {
            good[pos] = true;
            const quint64 length = c[pos];
            if (length == 0)
                break;
            pos += 1 + length;
            if (pos >= size)
                return damaged(
                    QStringLiteral("context chain of slot %1 is not terminated").arg(slot));
        }
    }
    return Refusal();
}

// Plural rules: tests (an opcode and one operand, two for a range) joined by and, or and
// new-rule bytes, with no joiner at either end.
Refusal checkNumerusRules(const Block &rules)
{
    const uchar *r = rules.data;
    const quint64 size = rules.size;
    quint64 pos = 0;
    while (pos < size) {
        const uchar opcode = r[pos];
        const uchar test = opcode & 0x07;
        if ((opcode & 0x80) || test < 1 || test > 4)
            return damaged(QStringLiteral("plural rules: bad opcode 0x%1")
                               .arg(opcode, 2, 16, QLatin1Char('0')));
        const quint64 operands = test == 4 ? 2 : 1;
        if (size - pos - 1 < operands)
            return damaged(QStringLiteral("plural rules: missing operand"));
        pos += 1 + operands;
        if (pos == size)
            return Refusal();
        const uchar joiner = r[pos];
        if (joiner != 0xFD && joiner != 0xFE && joiner != 0xFF)
            return damaged(QStringLiteral("plural rules: bad joiner 0x%1")
                               .arg(joiner, 2, 16, QLatin1Char('0')));
        if (++pos == size)
            return damaged(QStringLiteral("plural rules end in a joiner"));
    }
    return Refusal();
}

// One Dependencies block: a run of non-empty UTF-16 names, each with its byte length.
Refusal checkDependencies(const Block &block, QStringList *names)
{
    const uchar *d = block.data;
    const quint64 size = block.size;
    quint64 pos = 0;
    while (pos < size) {
        if (size - pos < 4)
            return damaged(QStringLiteral("dependency list is truncated"));
        const quint32 length = u32(d + pos);
        pos += 4;
        if (length == 0 || length == 0xFFFFFFFFu || (length & 1) || length > size - pos)
            return damaged(QStringLiteral("dependency list holds a bad name"));
        // Bounded as soon as a bound is passed, so that the work stays linear in the file's
        // size: each name makes a translator, and real names are short.
        if (length / 2 > quint32(maxDependencyNameLength))
            return tooLarge(QStringLiteral("dependency name of %1 characters").arg(length / 2));
        if (names->size() >= maxCatalogues - 1)
            return tooManyCatalogues();
        names->append(qm::utf16Name(d + pos, int(length / 2)));
        pos += length;
    }
    return Refusal();
}

} // namespace

TreeChecker::TreeChecker(CatalogueSource &source, CatalogueGraph &graph, bool builtInUnchecked)
    : m_source(source)
    , m_graph(graph)
    , m_builtInUnchecked(builtInUnchecked)
{
}

Refusal TreeChecker::check(int file)
{
    m_depthLimited = false;
    return visit(file);
}

Refusal TreeChecker::visit(int file)
{
    if (m_graph[file].unreadable)
        return m_graph[file].unreadable;
    switch (m_graph[file].check.state) {
    case CatalogueFile::Check::Sound:
        return Refusal();
    case CatalogueFile::Check::Refused:
        return m_graph[file].check.problem;
    case CatalogueFile::Check::Checking:
    case CatalogueFile::Check::Unchecked:
        break;
    }
    QStringList names;
    const QByteArray &bytes = m_graph[file].bytes;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    Refusal problem;
    bool whole = true;
    if (m_builtInUnchecked && m_graph[file].inResources) {
        bool ownMessages = false;
        problem = checkBlocksOnly(data, bytes.size(), &names, &ownMessages);
        // Qt alone reads the messages of a catalogue without dependencies; of one with both, the
        // library reads the context table itself (listsContext()), so that one is checked whole.
        whole = !problem && ownMessages && !names.isEmpty();
        if (whole)
            names.clear();
        else
            m_graph[file].check.lookupWork = ownMessages ? catalogueLookupWork : 1;
    }
    if (whole) {
        quint32 longestHashRun = 0;
        problem = checkTranslationData(data, bytes.size(), &names, &longestHashRun);
        // Without a hash entry Qt looks nothing up in the catalogue's own messages.
        m_graph[file].check.lookupWork
            = (longestHashRun > 0 ? catalogueLookupWork : 1) + qint64(longestHashRun);
    }
    if (!problem && !names.isEmpty())
        problem = visitDependencies(file, names);
    CatalogueFile::Check &checked = m_graph[file].check; // the graph may have grown
    if (!problem) {
        checked.state = CatalogueFile::Check::Sound;
    } else if (!m_depthLimited) {
        checked.state = CatalogueFile::Check::Refused;
        checked.problem = problem;
    } else {
        // A refusal for depth belongs to the path the file was met on, not to the file.
        checked.state = CatalogueFile::Check::Unchecked;
        checked.dependencies.clear();
        checked.deferred.clear();
    }
    return problem;
}

Refusal TreeChecker::visitDependencies(int file, const QStringList &names)
{
    if (m_open >= maxCatalogues - 1) {
        m_depthLimited = true;
        return tooManyCatalogues();
    }
    CatalogueFile::Check &opened = m_graph[file].check;
    opened.state = CatalogueFile::Check::Checking;
    opened.dependencies.clear();
    opened.deferred.clear();
    opened.translators = 1;
    ++m_open;
    struct Closer
    {
        int &open;
        ~Closer() { --open; }
    } closer { m_open };
    for (const QString &name : names) {
        // Of a catalogue of the resources that a load files, what it loads without is read
        // when it is first installed, as a host reads what it installs.
        if (m_builtInUnchecked && m_open == 1 && m_source.optional(name)) {
            CatalogueFile::Check &checked = m_graph[file].check;
            checked.deferred.append({ int(checked.dependencies.size()), name });
            continue;
        }
        int below = -1;
        const Refusal problem = m_source.fetch(name, &below);
        const bool cycle = !problem && m_graph[below].check.state == CatalogueFile::Check::Checking;
        const Refusal nested = problem || cycle ? Refusal() : visit(below);
        // A dependency the catalogue loads without is left out of its tree instead.
        if ((problem || cycle || nested) && m_source.optional(name))
            continue;
        if (problem)
            return problem.ofDependency(name);
        if (cycle)
            return { Refusal::Cycle, QStringLiteral("%1 depends on itself").arg(name) };
        if (nested)
            return nested.ofDependency(name);
        CatalogueFile::Check &checked = m_graph[file].check; // the graph may have grown
        checked.translators += m_graph[below].check.translators;
        if (checked.translators > maxCatalogues)
            return tooManyCatalogues();
        checked.lookupWork += m_graph[below].check.lookupWork;
        checked.dependencies.append(below);
    }
    return Refusal();
}

QByteArray withoutDependencies(const uchar *data, qint64 size, Layout *layout)
{
    Block kept[256];
    forEachBlock(data, quint64(size), [&kept](const Block &block) {
        kept[block.tag] = block;
        return true;
    });
    QByteArray compact(reinterpret_cast<const char *>(magic), sizeof magic);
    int contexts = -1; // where the context table's payload starts in the copy
    for (const uchar tag : { Language, Hashes, Messages, Contexts, NumerusRules }) {
        if (!kept[tag].present)
            continue;
        if (tag == Contexts)
            contexts = compact.size() + 5;
        compact.append(reinterpret_cast<const char *>(kept[tag].data) - 5, int(kept[tag].size) + 5);
    }
    // Where the copy keeps what lookups read, now that its bytes will not move.
    *layout = Layout();
    layout->hashes = kept[Hashes].present;
    if (contexts >= 0)
        layout->contexts = reinterpret_cast<const uchar *>(compact.constData()) + contexts;
    return compact;
}

bool listsContext(const Layout &layout, const char *context)
{
    if (!context)
        context = "";
    // QTranslator's own test: the slot of the context's hash, then that slot's chain of
    // names, which the check knows to end inside the block.
    const uchar *table = layout.contexts;
    const quint16 tableSize = u16(table);
    quint32 h = 0;
    for (const char *c = context; *c; ++c) {
        h = (h << 4) + uchar(*c);
        const quint32 g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    if (!h)
        h = 1;
    const quint16 slot = u16(table + 2 + 2 * (h % tableSize));
    if (slot == 0)
        return false;
    const size_t length = std::strlen(context);
    for (const uchar *c = table + 2 + 2 * quint64(tableSize) + 2 * quint64(slot);;) {
        quint8 stored = *c++;
        if (stored == 0)
            return false;
        const quint8 compared = stored > 0 && c[stored - 1] == 0 ? stored - 1 : stored;
        if (compared == length && std::memcmp(c, context, length) == 0)
            return true;
        c += stored;
    }
}

namespace {

// The walk over the blocks that every check makes: the magic number, each block inside the
// file, the language tags and the dependency names, which Qt decodes at load. blocks holds the
// last block of each kind.
Refusal checkBlocks(const uchar *data, qint64 size, QStringList *names, Block *blocks)
{
    if (size < qint64(sizeof magic))
        return damaged(QStringLiteral("too short for a translation file (%1 bytes)").arg(size));
    if (memcmp(data, magic, sizeof magic) != 0)
        return damaged(QStringLiteral("not a translation file (no .qm magic number)"));

    // Qt skips tags it does not know and keeps the last of repeated blocks, except that
    // Dependencies blocks add up.
    Refusal problem;
    const quint64 overrun = forEachBlock(data, quint64(size), [&](const Block &block) {
        // Qt decodes every Language block it meets, not only the one it keeps.
        if (block.tag == Language && block.size > quint32(maxLanguageLength))
            problem = tooLarge(QStringLiteral("language tag of %1 bytes").arg(block.size));
        else if (block.tag == Dependencies)
            problem = checkDependencies(block, names);
        blocks[block.tag] = block;
        return !problem;
    });
    if (problem)
        return problem;
    if (overrun)
        return at("block runs past the end of the file", overrun);
    return Refusal();
}

} // namespace

Refusal checkTranslationData(
    const uchar *data, qint64 size, QStringList *dependencies, quint32 *longestHashRun)
{
    Block blocks[256];
    QStringList names;
    Refusal problem = checkBlocks(data, size, &names, blocks);
    if (problem)
        return problem;

    quint32 run = 0;
    problem = checkHashesAndMessages(blocks[Hashes], blocks[Messages], &run);
    if (longestHashRun)
        *longestHashRun = run;
    if (!problem && blocks[Contexts].present)
        problem = checkContexts(blocks[Contexts]);
    if (!problem)
        problem = checkNumerusRules(blocks[NumerusRules]);
    if (!problem && dependencies)
        dependencies->append(names);
    return problem;
}

Refusal checkBlocksOnly(
    const uchar *data, qint64 size, QStringList *dependencies, bool *ownMessages)
{
    Block blocks[256];
    QStringList names;
    Refusal problem = checkBlocks(data, size, &names, blocks);
    if (!problem)
        problem = checkNumerusRules(blocks[NumerusRules]);
    *ownMessages = blocks[Hashes].present;
    if (!problem)
        dependencies->append(names);
    return problem;
}

} // namespace corvessa
