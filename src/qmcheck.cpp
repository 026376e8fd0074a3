// SPDX-License-Identifier: BSD-3-Clause
// The structure check of .qm files: bytes in, a verdict out. It does no I/O of its own; the
// catalogues a file depends on come through a CatalogueSource.

#include "qmcheck_p.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <cstring>
#include <vector>

namespace corvessa {

namespace {

const uchar magic[16] = { 0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21, 0x1C, 0xBF,
    0x60, 0xA1, 0xBD, 0xDD };

enum Tag : uchar {
    Contexts = 0x2F,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xA7,
};

// Message records.
enum Record : uchar {
    End = 1,
    Translation = 3,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

quint32 readU32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 readU16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

struct Block
{
    const uchar *data = nullptr;
    quint32 size = 0;
    bool present = false;
};

QString at(const char *what, quint64 offset)
{
    return QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(offset);
}

enum class Step { Next, End, Bad };

// Reads the message record at pos, which must lie inside the block, and moves pos past it.
Q_ALWAYS_INLINE Step readRecord(const uchar *m, quint64 size, quint64 &pos)
{
    const uchar tag = m[pos++];
    if (tag == End)
        return Step::End;
    if (tag != Translation && tag != Obsolete1 && tag != SourceText && tag != Context
        && tag != Comment)
        return Step::Bad;
    if (size - pos < 4)
        return Step::Bad;
    if (tag == Obsolete1) {
        pos += 4;
        return Step::Next;
    }
    const quint32 length = readU32(m + pos);
    pos += 4;
    // An empty translation is stored with the null length 0xFFFFFFFF, which the reader takes
    // for the end of the message; lrelease goes on with the next record.
    if (tag == Translation && length == 0xFFFFFFFFu)
        return Step::Next;
    if ((tag == Translation && (length & 1)) || length > size - pos)
        return Step::Bad;
    pos += length;
    return Step::Next;
}

// Walks the records of the message at offset up to its End record. Every record start passed
// is marked in good: a failed walk fails the whole file, so a marked position is known to lead
// to an End record, and a message that many hash entries share is walked once.
bool walkMessage(const Block &messages, quint32 offset, std::vector<bool> &good)
{
    for (quint64 pos = offset;;) {
        if (pos >= messages.size)
            return false;
        if (good[pos])
            return true;
        good[pos] = true;
        const Step step = readRecord(messages.data, messages.size, pos);
        if (step != Step::Next)
            return step == Step::End;
    }
}

// Whether a lookup can ever reach each hash entry. QTranslator binary-searches the table for
// the hash of the text asked for, steps back to the first entry of the run of equal hashes it
// landed in and walks that run. In a sorted table that reaches every entry but those of hash 0,
// which no text has (a computed hash of 0 becomes 1); in an unsorted one the search may never
// land in some runs. Qt never reads the message of an unreachable entry.
std::vector<bool> reachableEntries(const Block &hashes)
{
    const quint32 count = hashes.size / 8;
    const auto hashAt = [&](quint32 i) { return readU32(hashes.data + 8 * quint64(i)); };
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
    for (quint32 i = 0; i < count; ++i) {
        if (hashAt(i) == 0)
            reachable[i] = false;
    }
    return reachable;
}

QString checkHashesAndMessages(const Block &hashes, const Block &messages)
{
    if (hashes.size % 8)
        return QStringLiteral("hash table length %1 is not a multiple of 8").arg(hashes.size);
    if (hashes.size == 0)
        return QString();

    const std::vector<bool> reachable = reachableEntries(hashes);
    std::vector<bool> good(messages.size, false);
    for (quint32 i = 0; i < hashes.size / 8; ++i) {
        if (!reachable[i])
            continue;
        if (!messages.present)
            return QStringLiteral("hash table without messages");
        const quint32 offset = readU32(hashes.data + 8 * quint64(i) + 4);
        if (offset >= messages.size)
            return QStringLiteral("hash entry %1 points past the messages").arg(i);
        if (!walkMessage(messages, offset, good))
            return QStringLiteral("damaged message at offset %1").arg(offset);
    }
    return QString();
}

// The context table that lrelease -compress writes: a table size, slots, and chains of
// length-prefixed names that end in a zero length. Every chain a lookup can follow must end
// inside the block; lrelease itself sometimes leaves the last one open.
QString checkContexts(const Block &contexts)
{
    const uchar *c = contexts.data;
    const quint64 size = contexts.size;
    if (size < 2)
        return QStringLiteral("context table too short");
    const quint32 tableSize = readU16(c);
    if (tableSize == 0)
        return QStringLiteral("context table of size 0");
    const quint64 pool = 2 + 2 * quint64(tableSize);
    if (size < pool)
        return QStringLiteral("context table slots run past the block");

    std::vector<bool> good(size, false);
    for (quint32 slot = 0; slot < tableSize; ++slot) {
        const quint32 value = readU16(c + 2 + 2 * slot);
        if (value == 0)
            continue;
        // As with messages, a marked position is known to reach a terminator.
        quint64 pos = pool + 2 * quint64(value);
        if (pos >= size)
            return QStringLiteral("context slot %1 points past the block").arg(slot);
        while (!good[pos]) {
            good[pos] = true;
            const quint64 length = c[pos];
            if (length == 0)
                break;
            pos += 1 + length;
            if (pos >= size)
                return QStringLiteral("context chain of slot %1 is not terminated").arg(slot);
        }
    }
    return QString();
}

// Plural rules: tests (an opcode and one operand, two for a range) joined by and, or and
// new-rule bytes, with no joiner at either end.
QString checkNumerusRules(const Block &rules)
{
    const uchar *r = rules.data;
    const quint64 size = rules.size;
    quint64 pos = 0;
    while (pos < size) {
        const uchar opcode = r[pos];
        const uchar test = opcode & 0x07;
        if ((opcode & 0x80) || test < 1 || test > 4)
            return QStringLiteral("plural rules: bad opcode 0x%1")
                .arg(opcode, 2, 16, QLatin1Char('0'));
        const quint64 operands = test == 4 ? 2 : 1;
        if (size - pos - 1 < operands)
            return QStringLiteral("plural rules: missing operand");
        pos += 1 + operands;
        if (pos == size)
            return QString();
        const uchar joiner = r[pos];
        if (joiner != 0xFD && joiner != 0xFE && joiner != 0xFF)
            return QStringLiteral("plural rules: bad joiner 0x%1")
                .arg(joiner, 2, 16, QLatin1Char('0'));
        if (++pos == size)
            return QStringLiteral("plural rules end in a joiner");
    }
    return QString();
}

// One Dependencies block: a run of non-empty UTF-16 names, each with its byte length.
QString checkDependencies(const Block &block, QStringList *names)
{
    const uchar *d = block.data;
    const quint64 size = block.size;
    quint64 pos = 0;
    while (pos < size) {
        if (size - pos < 4)
            return QStringLiteral("dependency list is truncated");
        const quint32 length = readU32(d + pos);
        pos += 4;
        if (length == 0 || length == 0xFFFFFFFFu || (length & 1) || length > size - pos)
            return QStringLiteral("dependency list holds a bad name");
        QString name(int(length / 2), Qt::Uninitialized);
        for (quint32 i = 0; i < length / 2; ++i)
            name[int(i)] = QChar(readU16(d + pos + 2 * i));
        names->append(name);
        pos += length;
    }
    return QString();
}

// Checks a catalogue and the tree of catalogues below it. Each distinct file is read and
// checked once, however often it is named, and the size of the tree, counted the way Qt
// creates translators (one for each time a file is named), is bounded.
class TreeCheck
{
public:
    explicit TreeCheck(CatalogueSource &source)
        : m_source(source)
    {
    }

    // Checks the bytes of the file known as identity. Sets count to the number of translators
    // Qt creates for it.
    QString check(const QByteArray &bytes, const QString &identity, int *count)
    {
        QStringList dependencies;
        const QString problem = checkTranslationData(
            reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), &dependencies);
        if (!problem.isEmpty())
            return problem;
        *count = 1;
        if (dependencies.isEmpty())
            return QString();
        if (m_open.size() >= maxCatalogues)
            return QStringLiteral("more than %1 catalogues in the dependency tree")
                .arg(maxCatalogues);

        m_open.insert(identity);
        for (const QString &name : qAsConst(dependencies)) {
            QString nested;
            auto known = m_resolved.constFind(name);
            if (known == m_resolved.constEnd()) {
                // Resolved once: the name gives the same file each time.
                CatalogueSource::Catalogue file;
                nested = m_source.fetch(name, &file);
                if (!nested.isEmpty())
                    return QStringLiteral("dependency %1: %2").arg(name, nested);
                known = m_resolved.insert(name, file.identity);
                if (!m_open.contains(file.identity) && !m_counts.contains(file.identity)) {
                    int nestedCount = 0;
                    nested = check(file.bytes, file.identity, &nestedCount);
                    if (!nested.isEmpty())
                        return QStringLiteral("dependency %1: %2").arg(name, nested);
                    m_counts.insert(file.identity, nestedCount);
                }
            }
            if (m_open.contains(*known))
                return QStringLiteral("%1 depends on itself").arg(name);
            *count += m_counts.value(*known);
            if (*count > maxCatalogues)
                return QStringLiteral("more than %1 catalogues in the dependency tree")
                    .arg(maxCatalogues);
        }
        m_open.remove(identity);
        return QString();
    }

private:
    CatalogueSource &m_source;
    QHash<QString, QString> m_resolved; // dependency name -> identity of its file
    QHash<QString, int> m_counts; // identity -> translators of a file checked whole
    QSet<QString> m_open; // the files whose dependencies are being checked
};

} // namespace

QString checkTree(const QByteArray &bytes, const QString &identity, CatalogueSource &source)
{
    int count = 0;
    return TreeCheck(source).check(bytes, identity, &count);
}

QString checkTranslationData(const uchar *data, qint64 size, QStringList *dependencies)
{
    if (size < qint64(sizeof magic))
        return QStringLiteral("too short for a translation file (%1 bytes)").arg(size);
    if (memcmp(data, magic, sizeof magic) != 0)
        return QStringLiteral("not a translation file (no .qm magic number)");

    // The blocks as QTranslator scans them: it reads a header while more than a header's
    // five bytes remain, stops at tag 0 or length 0, skips tags it does not know and keeps the
    // last of repeated blocks, except that Dependencies blocks add up.
    Block blocks[256];
    QStringList names;
    quint64 pos = sizeof magic;
    const quint64 end = quint64(size);
    while (end - pos > 5) {
        const uchar tag = data[pos];
        const quint32 length = readU32(data + pos + 1);
        if (tag == 0 || length == 0)
            break;
        if (length > end - pos - 5)
            return at("block runs past the end of the file", pos);
        const Block block { data + pos + 5, length, true };
        if (tag == Dependencies) {
            const QString problem = checkDependencies(block, &names);
            if (!problem.isEmpty())
                return problem;
        }
        blocks[tag] = block;
        pos += 5 + quint64(length);
    }

    if (blocks[Language].size > quint32(maxLanguageLength))
        return QStringLiteral("language tag of %1 bytes").arg(blocks[Language].size);
    QString problem = checkHashesAndMessages(blocks[Hashes], blocks[Messages]);
    if (problem.isEmpty() && blocks[Contexts].present)
        problem = checkContexts(blocks[Contexts]);
    if (problem.isEmpty())
        problem = checkNumerusRules(blocks[NumerusRules]);
    if (problem.isEmpty() && dependencies)
        dependencies->append(names);
    return problem;
}

} // namespace corvessa
