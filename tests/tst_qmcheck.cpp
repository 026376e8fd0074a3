// SPDX-License-Identifier: BSD-3-Clause
// The structure check of .qm files: sound catalogues pass, damaged ones are refused with a
// reason, and whatever passes can be looked up safely.

#include "fixturefiles.h"
#include "qmbytes.h"
#include "qmchecks.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qmbytes;

namespace {

// Loads bytes that passed the check, against an inaccessible page, and looks messages up
// through them. Qt must load what the check passes.
bool loadAndExercise(const QByteArray &bytes)
{
    // The order of these locals matters: QTranslator does not copy data handed to load(), so the
    // guarded copy has to outlive the translator. Locals are destroyed in reverse order, which
    // takes care of that.
    const GuardedBytes guarded(bytes);
    QTranslator translator;
    // The directory is passed along because a catalogue in memory has no path of its own, and Qt
    // needs somewhere to look for the dependencies it names. A false result means Qt disagrees
    // with the check.
    if (!translator.load(guarded.data(), guarded.size(), QStringLiteral(FIXTURE_DIR)))
        return false;
    // Nothing is compared here. The point of the lookups is to make Qt follow the tables in the
    // bytes, so a read past the end faults on the spot instead of going unnoticed.
    exercise(translator);
    return true;
}

} // namespace

// Most tests set the check and QTranslator side by side on the same input. A default-constructed
// Refusal stands for "no objection", so comparing with it prints the actual reason on failure.
// Inputs come from three sources: fixture files, byte arrays assembled block by block, and small
// trees of catalogues written to a temporary directory.
class tst_QmCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // These rows go through the file-based check, which also follows dependencies. They cover the
    // shapes a catalogue can legitimately take, down to one that has no blocks at all.
    void soundCataloguesPass_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plural forms, empty forms, disambiguation") << fixturePath("plural_ru.qm");
        QTest::newRow("dependency") << fixturePath("depends_ru.qm");
        QTest::newRow("bare 16-byte catalogue") << fixturePath("empty.qm");
        QTest::newRow("fixture with a language") << fixturePath("app_zh_CN.qm");
    }

    void soundCataloguesPass()
    {
        QFETCH(QString, path);
        // The check runs before Qt touches the file, so a wrong refusal shows as its reason rather
        // than as a lookup that misbehaves.
        QCOMPARE(checkFile(path, QStringLiteral(FIXTURE_DIR)), corvessa::Refusal());
        QTranslator translator;
        QVERIFY(translator.load(path));
        exercise(translator);
    }

    // Pins the fixture behind the "bare 16-byte catalogue" row: if it ever gained a block, that
    // row would stop covering a file that ends right after its magic.
    void emptyCatalogueIsTheBareMagic() { QCOMPARE(readAll(fixturePath("empty.qm")), magic()); }

    void ownCataloguePasses()
    {
        QCorvessa::self(); // the library is linked as needed: use it, so its resources are there
        const QByteArray bytes = readAll(QStringLiteral(":/qm/corvessa_zh_CN.qm"));
        // Separates a resource that could not be read from one the check refuses; empty bytes
        // would otherwise surface as a misleading "too short".
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(checkGuarded(bytes), corvessa::Refusal());
    }

    // Every catalogue of Debian's qttranslations5-l10n (345 files) or qt6-translations-l10n
    // (268) passes and loads; Qt 5's qt_fa.qm names qtquick1_fa, which Debian does not
    // install, so Qt cannot load it either.
    void debianCataloguesPass()
    {
#if QT_VERSION_MAJOR >= 6
        // The function that reports this directory differs between Qt 5 and Qt 6, and so does the
        // number of catalogues in the Debian package, hence both are chosen together.
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const int expected = 268;
#else
        const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        const int expected = 345;
#endif
        const QStringList files = QDir(dir).entryList({ QStringLiteral("*.qm") }, QDir::Files);
        if (files.isEmpty())
            QSKIP("Qt's translations (Debian package qttranslations5-l10n or "
                  "qt6-translations-l10n) are not installed");
        // An exact count keeps the loop from passing on a partial installation. A package with
        // more or fewer files fails here, and the number has to be updated together with the facts
        // stated above.
        QCOMPARE(files.size(), expected);
        int loaded = 0;
        for (const QString &name : files) {
            const QString path = dir + QLatin1Char('/') + name;
            // Two checks with different reach: this one sees the bytes alone, the next also
            // resolves the dependencies they name. That is why qt_fa.qm passes here and is refused
            // as Missing just below.
            QCOMPARE(checkGuarded(readAll(path)), corvessa::Refusal());
            const corvessa::Refusal problem = checkFile(path, dir);
            QTranslator translator;
            if (QT_VERSION_MAJOR == 5 && name == QLatin1String("qt_fa.qm")) {
                QCOMPARE(problem.kind(), corvessa::Refusal::Missing);
                QVERIFY2(problem.text().contains(QLatin1String("no file to load for qtquick1_fa")),
                    qPrintable(problem.text()));
                // Confirms that the refusal is no stricter than Qt: the missing dependency makes
                // Qt's own load fail too.
                QVERIFY(!translator.load(name, dir));
                continue;
            }
            QVERIFY2(!problem, qPrintable(name + QStringLiteral(": ") + problem.text()));
            TranslationFile file;
            // Reads the catalogue by name and directory, the way Qt looks it up, and the bytes it
            // hands back are what Qt then loads. This covers the whole path from name to loaded
            // translator.
            QCOMPARE(readTranslationFile(name, dir, &file), corvessa::Refusal());
            QVERIFY2(translator.load(reinterpret_cast<const uchar *>(file.bytes.constData()),
                         file.bytes.size(), dir),
                qPrintable(name));
            ++loaded;
        }
        // On Qt 5 exactly one file, qt_fa.qm, leaves the loop early, so 344 of 345 must load; on
        // Qt 6 all 268 must.
        QCOMPARE(loaded, QT_VERSION_MAJOR == 5 ? files.size() - 1 : files.size());
    }

    void compressedCataloguesWithOpenChainsAreRefused()
    {
        // Whether a compressed fixture has an open chain depends on its contents, so either
        // outcome is accepted per file. This count makes sure that the refusing branch was taken
        // at least once.
        int refused = 0;
        for (int count : { 1, 2, 3, 5, 8, 13, 21, 34, 55, 64 }) {
            const QString name = QStringLiteral("compressed_%1.qm").arg(count);
            const QByteArray bytes = readAll(fixturePath(qPrintable(name)));
            QVERIFY(!bytes.isEmpty());
            const corvessa::Refusal problem = checkGuarded(bytes);
            if (!problem) {
                // Sound: an unknown context must stay inside the file.
                QVERIFY(loadAndExercise(bytes));
                continue;
            }
            // Once a fixture is refused, kind and wording are both pinned, so a refusal for some
            // unrelated reason does not count as finding the open chain.
            QCOMPARE(problem.kind(), corvessa::Refusal::Damaged);
            QVERIFY2(problem.text().contains(QLatin1String("not terminated")),
                qPrintable(name + QStringLiteral(": ") + problem.text()));
            ++refused;
        }
        QVERIFY2(
            refused > 0, "lrelease -compress left no chain open; the fixtures need more sizes");
    }

    // The guard pages see what Qt reads past a file: a -compress catalogue that the check
    // refuses (an unterminated context chain), loaded unchecked, faults in a child process.
    void guardPageSeesQtReadPastTheFile()
    {
        // Searches the same fixtures as the test above and stops at the first with an open chain;
        // one is enough to prove that the guard works.
        QString refused;
        for (int count : { 1, 2, 3, 5, 8, 13, 21, 34, 55, 64 }) {
            const QString path
                = fixturePath(qPrintable(QStringLiteral("compressed_%1.qm").arg(count)));
            if (checkGuarded(readAll(path)).text().contains(QLatin1String("not terminated"))) {
                refused = path;
                break;
            }
        }
        // Without a refused fixture the child would be started with an empty path, and its result
        // would say nothing about guard pages.
        QVERIFY(!refused.isEmpty());
        QProcess child;
        // The read past the end happens in a separate process because the expected outcome is a
        // crash, which would otherwise take the whole test run with it.
        child.start(QStringLiteral(OVERREAD), { refused });
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardError();
        // A plain build dies of the signal; under AddressSanitizer its handler reports the
        // SEGV and exits.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit
                || (child.exitCode() != 0 && child.exitCode() != 2 && output.contains("SEGV")),
            output.constData());
    }

    // Each row is a complete file that deviates from a sound one in a chosen spot, with a fragment
    // of the expected reason. Many rows come in pairs on either side of a limit, so a bound that
    // is off by one fails one of the two.
    void damage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the file is sound
        const QByteArray msgs = message("C", "x", QStringLiteral("X"));
        // An entry is a hash followed by an offset into the message block, four bytes each. This
        // one sends a lookup of "x" to offset 0, so whatever a row puts at the start of its
        // message block is reached.
        const QByteArray hash = hashes({ { elfHash("x"), 0 } });
        const auto withMessages = [&](const QByteArray &messages) {
            return file({ block(0x42, hash), block(0x69, messages) });
        };
        const auto withRules = [](const QByteArray &rules) { return file({ block(0x88, rules) }); };
        const auto withDependencies
            = [](const QByteArray &deps) { return file({ block(0x96, deps) }); };
        // The hash table and messages are sound here, so a refusal can come only from the context
        // table under test.
        const auto withContexts = [&](const QByteArray &contexts) {
            return file({ block(0x42, hash), block(0x69, msgs), block(0x2F, contexts) });
        };

        QTest::newRow("sound minimal catalogue") << minimal() << "";
        QTest::newRow("empty file") << QByteArray() << "too short";
        QTest::newRow("truncated magic") << magic().left(10) << "too short";
        QTest::newRow("wrong magic") << QByteArray(16, 'x') << "magic";
        // The block announces 100 bytes and 8 follow.
        QTest::newRow("block past the end")
            << magic() + char(0x42) + u32(100) + QByteArray(8, 0) << "runs past";
        // Qt skips blocks it does not know, keeps the last of repeated ones, stops at tag 0
        // or length 0 and ignores a tail too short for a block header.
        QTest::newRow("unknown block is skipped") << file({ block(0x55, "abc") }) << "";
        QTest::newRow("repeated block") << file({ block(0xA7, "ru"), block(0xA7, "de") }) << "";
        // Five zero bytes form a header with tag 0 and length 0. The header after them announces
        // 100 bytes that do not exist, so the row passes only if the scan really stopped.
        QTest::newRow("end marker ends the scan")
            << magic() + QByteArray(5, 0) + char(0x42) + u32(100) << "";
        QTest::newRow("length 0 ends the scan")
            << minimal() + char(0x42) + u32(0) + QByteArray(20, '\xff') << "";
        // A header is one tag byte and four length bytes, so five bytes leave no room for any
        // contents. The next row adds one byte, and there the header counts: it announces 2 bytes
        // where 1 is left.
        QTest::newRow("tail of five bytes") << minimal() + "abcde"
                                            << "";
        QTest::newRow("tail of six bytes is a header") << minimal() + char(0x42) + u32(2) + "x"
                                                       << "runs past";
        // With the damaged block first, the sound last one is what Qt keeps, and the file passes.
        // The next row swaps the order and is refused.
        QTest::newRow("damaged first of two message blocks")
            << file({ block(0x42, hash), block(0x69, record(6, "x")), block(0x69, msgs) }) << "";
        QTest::newRow("damaged last of two message blocks")
            << file({ block(0x42, hash), block(0x69, msgs), block(0x69, record(6, "x")) })
            << "damaged message";
        // The first table is fine, but the last one counts, and its offset 900 lies beyond the
        // short message block.
        QTest::newRow("sound first of two hash tables")
            << file({ block(0x42, hash), block(0x69, msgs), block(0x42, hashes({ { 5, 900 } })) })
            << "points past";
        QTest::newRow("language tag of the longest length")
            << file({ block(0xA7, QByteArray(corvessa::maxLanguageLength, 'a')) }) << "";
        // Qt decodes every Language block, not only the last it keeps.
        QTest::newRow("long language tag before a short one") << file(
            { block(0xA7, QByteArray(corvessa::maxLanguageLength + 1, 'a')), block(0xA7, "ru") })
                                                              << "language tag";
        QTest::newRow("language tag one byte longer")
            << file({ block(0xA7, QByteArray(corvessa::maxLanguageLength + 1, 'a')) })
            << "language tag";
        QTest::newRow("hash table not a multiple of 8")
            << file({ block(0x42, hash + "abcd"), block(0x69, msgs) }) << "multiple of 8";
        QTest::newRow("hashes without messages")
            << file({ block(0x42, hash) }) << "without messages";
        QTest::newRow("offset past the messages")
            << file({ block(0x42, hashes({ { 1, 500 } })), block(0x69, msgs) }) << "points past";
        // An offset equal to the block's size is already outside it: the last valid offset is size
        // minus one.
        QTest::newRow("offset at the end of the messages")
            << file({ block(0x42, hashes({ { 1, quint32(msgs.size()) } })), block(0x69, msgs) })
            << "points past";
        // Messages are walked several at a time: a damaged one is found wherever it stands
        // among them, also when it is the longest, the last of them to finish.
        for (int damaged = 0; damaged < 5; ++damaged) {
            // Five messages are laid end to end with one of them damaged. The offset is noted
            // before a message is appended, so with the third damaged, hash 3 points to where the
            // first two end. The length 100000 is even, so it is refused for its reach and not as
            // an odd UTF-16 length.
            QByteArray messages;
            QList<std::pair<quint32, quint32>> entries;
            for (int i = 0; i < 5; ++i) {
                entries.append({ quint32(i + 1), quint32(messages.size()) });
                // A long translation, then one whose length runs past the block.
                if (i == damaged)
                    messages
                        += record(3, utf16(QString(40, QLatin1Char('d')))) + char(3) + u32(100000);
                else
                    messages += message("C", QByteArray(1, char('a' + i)), QStringLiteral("A"));
            }
            // Hashes run from 1 to 5 in ascending order, so a binary search finds every entry and
            // the damaged message is reachable in each row.
            QByteArray table;
            for (const auto &entry : entries)
                table += u32(entry.first) + u32(entry.second);
            QTest::addRow("message %d of 5 reads past the block", damaged + 1)
                << file({ block(0x42, table), block(0x69, messages) }) << "damaged message";
        }
        // Unsorted entries stay in bounds; Qt's binary search for 3 never lands on the second
        // entry here, and no text hashes to 0, so the damage behind those entries is never read.
        QTest::newRow("unsorted hashes")
            << file({ block(0x42, hashes({ { 9, 0 }, { 3, 0 } })), block(0x69, msgs) }) << "";
        // Same order as the row before, but the second entry now points to 900. It passes because
        // the verdict depends on what a lookup can reach, not on every entry in the table.
        QTest::newRow("unreachable entry behind an unsorted table")
            << file({ block(0x42, hashes({ { 9, 0 }, { 3, 900 } })), block(0x69, msgs) }) << "";
        // Qt's search for 5 lands in the middle of the run and steps back to its start.
        QTest::newRow("unsorted table with a run of equal hashes")
            << file({ block(0x42, hashes({ { 5, 0 }, { 5, 900 }, { 3, 0 } })), block(0x69, msgs) })
            << "points past";
        // With three entries the search starts at the middle one. Looking up 9 hits it at once,
        // although the table is unsorted, so its offset 900 matters.
        QTest::newRow("reachable entry of an unsorted table")
            << file({ block(0x42, hashes({ { 3, 0 }, { 9, 900 }, { 5, 0 } })), block(0x69, msgs) })
            << "points past";
        QTest::newRow("entry of hash 0 is never looked up")
            << file({ block(0x42, hashes({ { 0, 900 }, { elfHash("x"), 0 } })), block(0x69, msgs) })
            << "";
        // Compare "hashes without messages": there the hash can be looked up and the file is
        // refused. Here the only entry is one no lookup asks for, so the missing message block
        // does no harm.
        QTest::newRow("hash 0 alone needs no messages")
            << file({ block(0x42, hashes({ { 0, 900 } })) }) << "";
        // lrelease gives each entry a message of its own; a crafted table may point thousands
        // of entries into one long message, which is walked once all the same, and damage that
        // a single entry among them reaches is still found.
        const auto sharing = [](bool ended, const QByteArray &last) {
            // As long as a message may be: 255 records and its End.
            QByteArray shared;
            for (int i = 0; i < corvessa::maxMessageRecords - 1; ++i)
                shared += record(6, QByteArray(64, 's'));
            // Left out, the message has 255 records, which is within the limit, so the missing End
            // alone is what gets it refused.
            if (ended)
                shared += char(1);
            // All 5000 entries point to offset 0. Walking 256 records anew for each would take
            // 1,280,000 steps, where one walk of 256 is enough.
            QByteArray table;
            for (quint32 i = 1; i <= 5000; ++i)
                table += u32(i) + u32(0);
            // The extra entry has the highest hash, which keeps the table sorted, and points just
            // past the shared message to one of its own. A check that stopped caring after the
            // shared entries would miss it.
            if (!last.isEmpty())
                table += u32(5001) + u32(quint32(shared.size()));
            return file({ block(0x42, table), block(0x69, shared + last) });
        };
        QTest::newRow("thousands of entries share one long message") << sharing(true, {}) << "";
        QTest::newRow("thousands of entries share a message without end")
            << sharing(false, {}) << "damaged message";
        QTest::newRow("after thousands that share one, an entry of a damaged message")
            << sharing(true, record(6, "x")) << "damaged message at offset";
        QTest::newRow("after thousands that share one, an entry of a sound message")
            << sharing(true, record(6, "x") + char(1)) << "";
        // Qt walks a message's records on every lookup of its hash: a message is held to
        // maxMessageRecords, its End included.
        const auto records = [&](int count) {
            // A record of tag 5 with its four bytes is the smallest filler. The End counts as a
            // record too, so count - 1 fillers plus the End give exactly count.
            return withMessages(QByteArray(char(5) + u32(0)).repeated(count - 1) + char(1));
        };
        QTest::newRow("a message of 256 records") << records(corvessa::maxMessageRecords) << "";
        QTest::newRow("a message of 257 records")
            << records(corvessa::maxMessageRecords + 1) << "a message of more than 256 records";
        // The records a walk counts where it meets those an earlier walk marked.
        const QByteArray long300 = QByteArray(char(5) + u32(0)).repeated(299) + char(1);
        // Each filler takes 5 bytes, so offset 1000 is 200 records in and leaves 99 fillers and
        // the End: 100 records, within the limit. The walk from 0 meets those marked records after
        // 200 steps and has to add their 100, giving 300. Counting only its own 200 would let the
        // message through.
        QTest::newRow("an entry into the middle of a long message, then one at its start")
            << file({ block(0x42, hashes({ { 3, 1000 }, { 5, 0 } })), block(0x69, long300) })
            << "a message of more than 256 records at offset 0";
        // As a signed number 0xFFFFFFFB is -5. Tag and length take 5 bytes, so stepping over the
        // record leads back to its own tag, and a reader that trusted the length would go round
        // forever.
        QTest::newRow("negative translation length loops")
            << withMessages(char(3) + u32(0xFFFFFFFB) + char(1)) << "damaged message";
        // Translations are UTF-16, two bytes to a unit, so a length of 3 cannot be right even
        // though the bytes are there.
        QTest::newRow("odd translation length")
            << withMessages(char(3) + u32(3) + "abc" + char(1)) << "damaged message";
        // The largest positive 32-bit length. Added to a position it overflows a signed 32-bit
        // sum, so a bound computed that way could appear to hold.
        QTest::newRow("source length past the block")
            << withMessages(char(6) + u32(0x7FFFFFFF) + "x" + char(1)) << "damaged message";
        // The literal is given an explicit size because its bytes are zeros, at which a plain
        // string conversion would stop. Two of the four length bytes are present.
        QTest::newRow("length field across the block end")
            << withMessages(char(7) + QByteArray("\0\0", 2)) << "damaged message";
        // The messages end the file, so a read of the missing byte hits the guard page.
        QTest::newRow("length field one byte short")
            << withMessages(char(6) + QByteArray(3, 0)) << "damaged message";
        QTest::newRow("obsolete record cut short")
            << withMessages(char(5) + QByteArray("\0\0", 2)) << "damaged message";
        QTest::newRow("unknown record")
            << withMessages(QByteArray("\x09\x01")) << "damaged message";
        // The record itself is intact, but the block ends where the next tag would be, so a walk
        // has to test for the end before reading each tag.
        QTest::newRow("message without end") << withMessages(record(6, "x")) << "damaged message";
        // The length 0xFFFFFFFF marks a null string. The rows here show that it is refused for
        // source text, context and comment, while a translation may carry it.
        QTest::newRow("null length of a source text")
            << withMessages(char(6) + u32(0xFFFFFFFF) + char(1)) << "damaged message";
        QTest::newRow("null length of a context")
            << withMessages(char(7) + u32(0xFFFFFFFF) + char(1)) << "damaged message";
        QTest::newRow("null length of a comment")
            << withMessages(char(8) + u32(0xFFFFFFFF) + char(1)) << "damaged message";
        QTest::newRow("null translation is sound")
            << withMessages(char(3) + u32(0xFFFFFFFF) + record(6, "x") + char(1)) << "";
        // The table begins with a 16-bit number of slots, which a lookup divides a hash by; zero
        // slots leave nothing to divide by.
        QTest::newRow("context table of size 0") << withContexts(u16(0)) << "size 0";
        QTest::newRow("context table of one byte") << withContexts("\x01") << "too short";
        // Ten slots need 20 bytes, and 2 are present.
        QTest::newRow("context slots past the block")
            << withContexts(u16(10) + u16(1)) << "slots run past";
        // A slot counts in units of two bytes from the end of the slots. Here 100 means byte 200,
        // while the area behind the one slot is 2 bytes long. The next row uses 1, byte 2, which
        // is exactly the end and refused as well.
        QTest::newRow("context slot past the block")
            << withContexts(u16(1) + u16(100) + u16(0)) << "points past";
        QTest::newRow("context slot at the block's end")
            << withContexts(u16(1) + u16(1) + u16(0)) << "points past";
        // The slot leads past the two zero bytes to a length byte of 1 and the text "C". Then the
        // block ends where the next length byte should be, so a reader looking for another context
        // would leave the block. A closing zero makes the next row sound.
        QTest::newRow("open context chain")
            << withContexts(u16(1) + u16(1) + u16(0) + char(1) + "C") << "not terminated";
        QTest::newRow("terminated context chain")
            << withContexts(u16(1) + u16(1) + u16(0) + char(1) + "C" + char(0)) << "";
        // The first byte is opcode 1 with the top bit set; the same opcode without that bit is
        // accepted as far as its operand in the rows below.
        QTest::newRow("plural rules: reserved bit") << withRules("\x81\x01") << "bad opcode";
        QTest::newRow("plural rules: no test")
            << withRules(QByteArray("\x00\x01", 2)) << "bad opcode";
        QTest::newRow("plural rules: missing operand") << withRules("\x01") << "missing operand";
        // A range takes two operands, a lower and an upper bound, and one is given. A plain test,
        // as in the row before, takes one.
        QTest::newRow("plural rules: range missing operand")
            << withRules("\x04\x01") << "missing operand";
        // The test is complete, but the joiner promises another that does not follow. In the next
        // row, a byte that is no joiner stands where one has to be.
        QTest::newRow("plural rules: trailing joiner")
            << withRules("\x01\x01\xFD") << "end in a joiner";
        QTest::newRow("plural rules: bad joiner")
            << withRules("\x01\x01\x05\x01\x01") << "bad joiner";
        QTest::newRow("plural rules of Russian")
            << withRules(QByteArray::fromHex("1101FD290BFF140204FD2C0A13")) << "";
        // Each name is a byte length followed by UTF-16 text. A null, empty or odd length cannot
        // name a file.
        QTest::newRow("dependency: null name") << withDependencies(u32(0xFFFFFFFF)) << "bad name";
        QTest::newRow("dependency: empty name") << withDependencies(u32(0)) << "bad name";
        QTest::newRow("dependency: odd length") << withDependencies(u32(3) + "abc") << "bad name";
        // Length and text agree with each other, so the name is refused purely for being one
        // character too long.
        QTest::newRow("dependency: a name over the longest")
            << withDependencies(u32(2 * (corvessa::maxDependencyNameLength + 1))
                   + utf16(QString(corvessa::maxDependencyNameLength + 1, QLatin1Char('a'))))
            << "dependency name of";
        // The names are short and well formed; what is wrong is their number. The catalogue itself
        // counts towards the limit, so maxCatalogues names make one too many, and this shows from
        // the bytes alone, before any file is looked for.
        QByteArray names;
        for (int i = 0; i < corvessa::maxCatalogues; ++i)
            names += u32(2) + utf16(QStringLiteral("a"));
        QTest::newRow("dependency: as many names as catalogues in a tree")
            << withDependencies(names) << "more than";
        QTest::newRow("dependency: cut short")
            << withDependencies(QByteArray("\0\0", 2)) << "truncated";
    }

    void damage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Only the bytes are examined, so no row depends on files on disk.
        const corvessa::Refusal problem = checkGuarded(bytes);
        if (reason.isEmpty()) {
            QCOMPARE(problem, corvessa::Refusal());
            // An accepted row has to survive Qt as well: loading must succeed and the lookups must
            // stay in front of the guard page.
            QVERIFY(loadAndExercise(bytes));
        } else {
            QVERIFY2(problem.text().contains(reason), qPrintable(problem.text()));
            // What a file's own bytes can be refused for.
            QVERIFY2(problem.kind() == corvessa::Refusal::Damaged
                    || problem.kind() == corvessa::Refusal::TooLarge
                    || problem.kind() == corvessa::Refusal::Tree,
                corvessa::Refusal::code(problem.kind()));
        }
    }

    // Loads without any check first, to show that the minimal catalogue is a working one. The rows
    // built on it would mean little if Qt found no translation in it.
    void minimalCatalogueTranslates()
    {
        const QByteArray bytes = minimal();
        QTranslator translator;
        QVERIFY(translator.load(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()));
        QCOMPARE(translator.translate("C", "x"), QStringLiteral("X"));
    }

    void dependencies_data()
    {
        QTest::addColumn<QStringList>("files"); // fixturefiles notation; the first is loaded
        QTest::addColumn<QString>("reason");
        QTest::addColumn<corvessa::Refusal::Kind>("kind"); // a dependency's is the file's
        // Expands a short form into fixture entries: "a=b,c" becomes "a.qm=catalogue>b,c", and
        // "c=", with nothing behind the sign, becomes a plain "c.qm=catalogue".
        const auto tree = [](const QStringList &files) {
            QStringList entries;
            for (const QString &file : files) {
                const QString name = file.section(QLatin1Char('='), 0, 0);
                const QString dependencies = file.section(QLatin1Char('='), 1);
                entries << name + QStringLiteral(".qm=")
                        + (dependencies.isEmpty() ? QStringLiteral("catalogue")
                                                  : QStringLiteral("catalogue>") + dependencies);
            }
            return entries;
        };
        QTest::newRow("depends on itself")
            << tree({ "self=self" }) << "depends on itself" << corvessa::Refusal::Cycle;
        QTest::newRow("cycle of two")
            << tree({ "a=b", "b=a" }) << "depends on itself" << corvessa::Refusal::Cycle;
        QTest::newRow("missing dependency")
            << tree({ "a=gone" }) << "gone" << corvessa::Refusal::Missing;
        QTest::newRow("chain") << tree({ "a=b", "b=c", "c=" }) << "" << corvessa::Refusal::None;
        // Written out in full because the short form can make only sound catalogues. The reason
        // has to name the dependency at fault, not just the damage.
        QTest::newRow("damaged dependency") << QStringList { "a.qm=catalogue>b", "b.qm=damaged" }
                                            << "dependency b:" << corvessa::Refusal::Damaged;
        // Two paths lead to d, through b and through c, yet nothing depends on itself. A check
        // that took any catalogue seen before for a cycle would refuse this tree.
        QTest::newRow("diamond") << tree({ "a=b,c", "b=d", "c=d", "d=" }) << ""
                                 << corvessa::Refusal::None;
        // Both blocks count together: maxCatalogues - 2 names, one more and the file itself make
        // exactly maxCatalogues. The next row has one name more and is over.
        QTest::newRow("two Dependencies blocks add up")
            << tree({ QStringLiteral("a=b*%1+b").arg(corvessa::maxCatalogues - 2), "b=" }) << ""
            << corvessa::Refusal::None;
        QTest::newRow("two Dependencies blocks over the limit")
            << tree({ QStringLiteral("a=b*%1+b").arg(corvessa::maxCatalogues - 1), "b=" })
            << "more than" << corvessa::Refusal::Tree;
        // A name counts each time it appears, though it is the same file, because Qt builds a
        // translator for each mention. With a itself the total is exactly the limit.
        QTest::newRow("a tree of as many catalogues as allowed")
            << tree({ QStringLiteral("a=b*%1").arg(corvessa::maxCatalogues - 1), "b=" }) << ""
            << corvessa::Refusal::None;
        QTest::newRow("one catalogue more")
            << tree({ QStringLiteral("a=b*%1").arg(corvessa::maxCatalogues), "b=" }) << "more than"
            << corvessa::Refusal::Tree;
        // Each names the next 60 times: Qt would build 219,660 translators.
        QTest::newRow("fan-out over four levels")
            << tree({ "f0=f1*60", "f1=f2*60", "f2=f3*60", "f3=" }) << "more than"
            << corvessa::Refusal::Tree;
        // No catalogue names more than two others, so a limit per file would see nothing wrong.
        // The number doubles at each level and reaches 131,072 at d17, so the total has to be
        // counted while the tree is walked.
        QStringList doubling;
        for (int i = 0; i < 17; ++i)
            doubling << QStringLiteral("d%1=d%2*2").arg(i).arg(i + 1);
        doubling << QStringLiteral("d17=");
        QTest::newRow("seventeen levels naming the next twice")
            << tree(doubling) << "more than" << corvessa::Refusal::Tree;
        // A single long chain: little breadth, but a walk that recursed to the bottom would be
        // 5000 calls deep.
        QStringList deep;
        for (int i = 0; i < 5000; ++i)
            deep << QStringLiteral("n%1=n%2").arg(i).arg(i + 1);
        deep << QStringLiteral("n5000=");
        QTest::newRow("five thousand levels")
            << tree(deep) << "more than" << corvessa::Refusal::Tree;
        // The bound is met before the missing file at the end of the chain.
        QStringList hundred;
        // The files n0 to n99 exist and n100 does not. Expecting the kind Tree and not Missing
        // pins which of the two problems is reported.
        for (int i = 0; i < 100; ++i)
            hundred << QStringLiteral("n%1=n%2").arg(i).arg(i + 1);
        QTest::newRow("a hundred levels to a missing file")
            << tree(hundred) << "more than" << corvessa::Refusal::Tree;
        QTest::newRow("a catalogue in the resources")
            << tree({ "a=:/qm/corvessa_zh_CN" }) << "" << corvessa::Refusal::None;
        QTest::newRow("a resource that is not there")
            << tree({ "a=:/qm/absent_zh_CN" }) << "absent" << corvessa::Refusal::Missing;
    }

    // The check agrees with Qt on what loads, and refuses quickly what would make Qt recurse
    // or build translators without end.
    void dependencies()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, reason);
        QFETCH(corvessa::Refusal::Kind, kind);
        QCorvessa::self(); // for the library's resources
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(), files), QString());
        // The first entry reads like "a.qm=...", so cutting at the first dot gives the bare name,
        // which is what readTranslationFile and Qt are asked for.
        const QString first = files.first().section(QLatin1Char('.'), 0, 0);
        const corvessa::Refusal problem
            = checkFile(dir.filePath(first + QStringLiteral(".qm")), dir.path());
        TranslationFile file;
        // One call gets a full path, the other a name and a directory. Both have to reach the same
        // verdict, text included.
        QCOMPARE(readTranslationFile(first, dir.path(), &file), problem);
        QCOMPARE(problem.kind(), kind);
        if (reason.isEmpty()) {
            QCOMPARE(problem, corvessa::Refusal());
            // An accepted file is handed back byte for byte, so what was checked is what a caller
            // goes on to load.
            QCOMPARE(file.bytes, readAll(dir.filePath(first + QStringLiteral(".qm"))));
            QTranslator translator;
            QVERIFY(translator.load(first, dir.path()));
            exercise(translator);
        } else {
            QVERIFY2(problem.text().contains(reason), qPrintable(problem.text()));
            // After a refusal no bytes are left for a caller to load by mistake. Qt is not asked
            // about these trees, as some would keep it busy without end.
            QVERIFY(file.bytes.isEmpty());
        }
    }

    // A disk catalogue that names ":/qm/..." is checked against the resource, not against a
    // file of that name below the working directory.
    void resourceDependencyIsNotLookedForOnDisk()
    {
        QCorvessa::self();
        QTemporaryDir dir;
        QCOMPARE(
            fixturefiles::write(dir.path(), { "a.qm=catalogue>:/qm/corvessa_zh_CN" }), QString());
        // Sets a trap: a directory really named ":" holding a file that would be refused. Taken as
        // a relative path, ":/qm/corvessa_zh_CN" leads there once the working directory is changed
        // below.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/:/qm")));
        QVERIFY(writeFile(dir.path() + QStringLiteral("/:/qm/corvessa_zh_CN.qm"), "damaged"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        TranslationFile file;
        const corvessa::Refusal problem
            = readTranslationFile(QStringLiteral("a"), dir.path(), &file);
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in a directory that is about to be removed.
        QDir::setCurrent(previous);
        QCOMPARE(problem, corvessa::Refusal());
    }

    // Both ways of finding the file, by looking and by opening, name the file Qt opens.
    void resolvesTheFileQtOpens_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name.qm.qm before name.qm") << "app_en.qm"
                                                   << "app_en.qm.qm";
        QTest::newRow("cut at '_' until a file is found") << "base_de_DE"
                                                          << "base.qm";
        QTest::newRow("a directory is no file") << "folder_en.qm"
                                                << "";
        // Opening a FIFO for reading normally waits for a writer, and here there is none. The
        // search has to pass over pipe_ru.qm and go on to pipe.qm.
        QTest::newRow("a FIFO is no file, and does not stall") << "pipe_ru"
                                                               << "pipe.qm";
        QTest::newRow("nothing") << "nothing"
                                 << "";
        QTest::newRow("cut at '.'") << "dotted.v2"
                                    << "dotted.qm";
        QTest::newRow("cut at '_' and then '.'") << "dotted.v2_ru"
                                                 << "dotted.qm";
        // QTranslator never cuts a name at its first character: ".qm" is no candidate of "_ru".
        QTest::newRow("name that begins with '_'") << "_ru"
                                                   << "";
    }

    void resolvesTheFileQtOpens()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Every row sees the same directory, so each name has to find its way among all the
        // others. The file called ".qm" is there for "_ru": cutting that name at its first
        // character would find it.
        QCOMPARE(fixturefiles::write(dir.path(),
                     { "app_en.qm=catalogue", "app_en.qm.qm=catalogue", "base.qm=catalogue",
                         "pipe.qm=catalogue", "folder_en.qm/", "pipe_ru.qm|", "dotted.qm=catalogue",
                         ".qm=catalogue" }),
            QString());
        const QString path = expected.isEmpty() ? QString() : dir.filePath(expected);

        TranslationFile file;
        const corvessa::Refusal problem = readTranslationFile(fileName, dir.path(), &file);
        // The path is compared with the same value as Qt's filePath() below, so the two searches
        // have to agree on the very file and not merely on whether one exists.
        QCOMPARE(file.path, path);
        QCOMPARE(
            problem.kind(), path.isEmpty() ? corvessa::Refusal::Missing : corvessa::Refusal::None);
        QCOMPARE(file.bytes, path.isEmpty() ? QByteArray() : minimal());
        QTranslator translator;
        QCOMPARE(translator.load(fileName, dir.path()), !path.isEmpty());
        QCOMPARE(translator.filePath(), path);
    }

    // A candidate that is there but cannot be opened now (another process holds a lease on
    // it) is refused: passing over it would check one file while Qt later opens another.
    void candidateThatCannotBeOpenedIsRefused()
    {
        QTemporaryDir dir;
        QCOMPARE(
            fixturefiles::write(dir.path(), { "app_en.qm=catalogue", "app_en.qm.qm=catalogue" }),
            QString());
        // A write lease is granted only while nobody else has the file open, so this descriptor
        // has to be the sole one. It then conflicts even with an open for reading.
        const int fd
            = ::open(QFile::encodeName(dir.filePath("app_en.qm.qm")).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        // Breaking the lease signals its holder, this process.
        const auto previous = std::signal(SIGIO, SIG_IGN);
        // Not every file system supports leases. The signal handler is put back before skipping,
        // since QSKIP returns from the function.
        if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            ::close(fd);
            std::signal(SIGIO, previous);
            QSKIP("this file system takes no file leases");
        }
        TranslationFile file;
        const corvessa::Refusal problem
            = readTranslationFile(QStringLiteral("app_en.qm"), dir.path(), &file);
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::close(fd);
        // Descriptor, lease and signal handling are all restored before the first comparison,
        // because a failing one returns early.
        std::signal(SIGIO, previous);
        QCOMPARE(problem.kind(), corvessa::Refusal::Unreadable);
        QVERIFY2(
            problem.text().contains(QLatin1String("cannot be opened")), qPrintable(problem.text()));
        // The path names the candidate that stood in the way, although nothing was read from it.
        // It shows that the search stopped there and did not move on to app_en.qm.
        QCOMPARE(file.path, dir.filePath("app_en.qm.qm"));
        QVERIFY(file.bytes.isEmpty());
    }

    void everyTruncationIsRefusedOrSafe()
    {
        const QByteArray whole = readAll(fixturePath("plural_ru.qm"));
        // Keeps the loop from passing on a missing or tiny fixture, where hardly any cut would be
        // tried.
        QVERIFY(whole.size() > 100);
        // Each block boundary allows six cuts, from 0 to 5 bytes beyond it. The bound of 4 * 6 at
        // the end catches a check that lets cuts through in the middle of a block.
        int passed = 0;
        for (int length = 0; length < whole.size(); ++length) {
            const QByteArray cut = whole.left(length);
            if (!checkGuarded(cut)) {
                ++passed;
                QVERIFY2(loadAndExercise(cut), qPrintable(QString::number(length)));
            }
        }
        // Only cuts at most five bytes past a block boundary can pass.
        QVERIFY(passed < 4 * 6);
    }

    void randomCorruptionIsRefusedOrSafe()
    {
        const QByteArray whole = readAll(fixturePath("plural_ru.qm"));
        // The fixed seed makes every run damage the same bytes, so a failure can be reproduced.
        QRandomGenerator random(20261222);
        int refused = 0;
        const int rounds = 3000;
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes = whole;
            // From 1 to 4 bytes are overwritten. A position may be drawn twice, or a byte replaced
            // by its own value, so some rounds may leave the file as it was and rightly pass.
            const int changes = 1 + random.bounded(4);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            if (checkGuarded(bytes))
                ++refused;
            else
                QVERIFY(loadAndExercise(bytes));
        }
        // More than 300 of the 3000 rounds have to be refused. Without this, a check that accepted
        // everything would pass as long as Qt happened not to fault.
        QVERIFY(refused > rounds / 10);
    }
};

// Translators and files need no display, so the test runs on a core application and works on a
// machine without one.
QTEST_GUILESS_MAIN(tst_QmCheck)
#include "tst_qmcheck.moc"
