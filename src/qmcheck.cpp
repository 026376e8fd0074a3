// SPDX-License-Identifier: BSD-3-Clause

#include "qmcheck.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// Dependencies nest at most this deep; lrelease writes one level.
const int maxDependencyDepth = 32;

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

QString checkHashesAndMessages(const Block &hashes, const Block &messages)
{
    if (hashes.size % 8)
        return QStringLiteral("hash table length %1 is not a multiple of 8").arg(hashes.size);
    if (hashes.size == 0)
        return QString();
    if (!messages.present)
        return QStringLiteral("hash table without messages");

    std::vector<bool> good(messages.size, false);
    quint32 previousHash = 0;
    for (quint32 i = 0; i < hashes.size; i += 8) {
        const quint32 hash = readU32(hashes.data + i);
        const quint32 offset = readU32(hashes.data + i + 4);
        if (hash < previousHash)
            return QStringLiteral("hash table is not sorted at entry %1").arg(i / 8);
        previousHash = hash;
        if (offset >= messages.size)
            return QStringLiteral("hash entry %1 points past the messages").arg(i / 8);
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

// A file mapped for reading, never copied to the heap; the mapping goes with the object. On
// Unix it is opened and mapped directly, with no stat or access before it; elsewhere QFile
// maps it.
class MappedFile
{
public:
    explicit MappedFile(const QString &path)
    {
#ifdef Q_OS_UNIX
        // O_NONBLOCK: a FIFO named like a catalogue must not stall the check.
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return;
        struct stat status;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            opened = true;
            size = qint64(status.st_size);
            if (size >= qint64(sizeof magic)) {
                void *mapped = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (mapped != MAP_FAILED)
                    data = static_cast<const uchar *>(mapped);
            }
        }
        ::close(fd);
#else
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        opened = true;
        size = m_file.size();
        if (size >= qint64(sizeof magic))
            data = m_file.map(0, size);
#endif
    }
    ~MappedFile()
    {
#ifdef Q_OS_UNIX
        if (data)
            ::munmap(const_cast<uchar *>(data), size_t(size));
#endif
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool opened = false;
    qint64 size = 0;
    const uchar *data = nullptr;

#ifndef Q_OS_UNIX
private:
    QFile m_file;
#endif
};

QString checkFile(const QString &path, const QString &directory, QStringList &stack);

// Checks an opened file: its bytes, then every catalogue it depends on.
QString checkOpenedFile(const MappedFile &file, const QString &path, const QString &directory,
    QStringList &stack, QString canonical)
{
    if (file.size < qint64(sizeof magic))
        return QStringLiteral("too short for a translation file (%1 bytes)").arg(file.size);
    if (!file.data)
        return QStringLiteral("%1 cannot be read").arg(path);

    QStringList dependencies;
    const QString problem = checkTranslationData(file.data, file.size, &dependencies);
    if (!problem.isEmpty() || dependencies.isEmpty())
        return problem;

    // The canonical path finds cycles. It costs a look at every component of the path, so a
    // file that depends on nothing, the common case, is never resolved.
    if (canonical.isEmpty())
        canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("%1 cannot be read").arg(path);
    stack.append(canonical);
    for (const QString &dependency : qAsConst(dependencies)) {
        const QString resolved = resolveTranslationFile(dependency, directory);
        if (resolved.isEmpty())
            return QStringLiteral("dependency %1 not found").arg(dependency);
        const QString nested = checkFile(resolved, directory, stack);
        if (!nested.isEmpty())
            return QStringLiteral("dependency %1: %2").arg(dependency, nested);
    }
    stack.removeLast();
    return QString();
}

QString checkFile(const QString &path, const QString &directory, QStringList &stack)
{
    QString canonical;
    if (!stack.isEmpty()) {
        canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            return QStringLiteral("%1 cannot be read").arg(path);
        if (stack.contains(canonical))
            return QStringLiteral("%1 depends on itself").arg(QFileInfo(path).fileName());
        if (stack.size() >= maxDependencyDepth)
            return QStringLiteral("dependencies nest too deep");
    }
    const MappedFile file(path);
    if (!file.opened)
        return QStringLiteral("%1 cannot be read").arg(path);
    return checkOpenedFile(file, path, directory, stack, canonical);
}

// Calls accept(candidate) for the files QTranslator::load(fileName, directory) would try, in
// its order, until accept() returns true: fileName + ".qm", then fileName, then the same for
// fileName cut at its last '_' or '.', and so on. Returns whether one was accepted.
template <typename Accept>
bool forEachCandidate(const QString &fileName, const QString &directory, Accept accept)
{
    QString prefix;
    if (QFileInfo(fileName).isRelative() && !directory.isEmpty()) {
        prefix = directory;
        if (!prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
    }
    QString name = fileName;
    for (;;) {
        if (accept(prefix + name + QStringLiteral(".qm")) || accept(prefix + name))
            return true;
        const int cut
            = qMax(name.lastIndexOf(QLatin1Char('_')), name.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return false;
        name.truncate(cut);
    }
}

} // namespace

QString resolveTranslationFile(const QString &fileName, const QString &directory)
{
    QString found;
    forEachCandidate(fileName, directory, [&found](const QString &candidate) {
        // isFile() first: for the usual missing "name.qm.qm" one stat answers.
        const QFileInfo info(candidate);
        if (!info.isFile() || !info.isReadable())
            return false;
        found = candidate;
        return true;
    });
    return found;
}

QString checkTranslationFileToLoad(
    const QString &fileName, const QString &directory, QString *resolved)
{
    // Opening a candidate is the test that it is a readable file: one call for a missing one,
    // and the file that opens is the one checked, with no second look at it.
    QString problem;
    const bool found = forEachCandidate(fileName, directory, [&](const QString &candidate) {
        const MappedFile file(candidate);
        if (!file.opened)
            return false;
        *resolved = candidate;
        QStringList stack;
        problem = checkOpenedFile(file, candidate, directory, stack, QString());
        return true;
    });
    if (found)
        return problem;
    resolved->clear();
    return QStringLiteral("no file to load for %1").arg(fileName);
}

QString checkTranslationData(const uchar *data, qint64 size, QStringList *dependencies)
{
    if (size < qint64(sizeof magic))
        return QStringLiteral("too short for a translation file (%1 bytes)").arg(size);
    if (memcmp(data, magic, sizeof magic) != 0)
        return QStringLiteral("not a translation file (no .qm magic number)");

    Block blocks[256];
    quint64 pos = sizeof magic;
    const quint64 end = quint64(size);
    while (pos < end) {
        if (end - pos < 5)
            return at("stray bytes after the last block", pos);
        const uchar tag = data[pos];
        const quint32 length = readU32(data + pos + 1);
        if (tag == 0 || length == 0)
            return at("end marker", pos);
        if (length > end - pos - 5)
            return at("block runs past the end of the file", pos);
        if (tag != Contexts && tag != Hashes && tag != Messages && tag != NumerusRules
            && tag != Dependencies && tag != Language)
            return at("unknown block", pos);
        if (blocks[tag].present)
            return at("repeated block", pos);
        blocks[tag] = { data + pos + 5, length, true };
        pos += 5 + quint64(length);
    }

    QString problem = checkHashesAndMessages(blocks[Hashes], blocks[Messages]);
    if (problem.isEmpty() && blocks[Contexts].present)
        problem = checkContexts(blocks[Contexts]);
    if (problem.isEmpty())
        problem = checkNumerusRules(blocks[NumerusRules]);
    if (problem.isEmpty()) {
        QStringList names;
        problem = checkDependencies(blocks[Dependencies], &names);
        if (dependencies)
            dependencies->append(names);
    }
    return problem;
}

QString checkTranslationFile(const QString &path, const QString &directory)
{
    QStringList stack;
    return checkFile(path, directory, stack);
}

} // namespace corvessa
