// SPDX-License-Identifier: BSD-3-Clause
// The structure check of .qm files: sound catalogues pass, damaged ones are refused with a
// reason, and whatever passes can be looked up safely.

#include "qmbytes.h"
#include "qmcheck.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

using namespace qmbytes;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString check(const QByteArray &bytes)
{
    return corvessa::checkTranslationData(
        reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), nullptr);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads bytes that passed the check and looks messages up through them.
void loadAndExercise(const QByteArray &bytes)
{
    QTranslator translator;
    if (translator.load(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(),
            QStringLiteral(FIXTURE_DIR)))
        exercise(translator);
}

} // namespace

class tst_QmCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(corvessa::checkTranslationFile(path, QStringLiteral(FIXTURE_DIR)), QString());
        QTranslator translator;
        QVERIFY(translator.load(path));
        exercise(translator);
    }

    void emptyCatalogueIsTheBareMagic() { QCOMPARE(readAll(fixturePath("empty.qm")), magic()); }

    void ownCataloguePasses()
    {
        QCorvessa::self(); // the library is linked as needed: use it, so its resources are there
        const QByteArray bytes = readAll(QStringLiteral(":/qm/corvessa_zh_CN.qm"));
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(check(bytes), QString());
    }

    void debianCataloguesPass()
    {
        const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        const QStringList files = QDir(dir).entryList({ QStringLiteral("*.qm") }, QDir::Files);
        if (files.size() < 300)
            QSKIP("Qt's translations (Debian package qttranslations5-l10n) are not installed");
        int loaded = 0;
        for (const QString &name : files) {
            const QString path = dir + QLatin1Char('/') + name;
            QCOMPARE(check(readAll(path)), QString());
            const QString problem = corvessa::checkTranslationFile(path, dir);
            if (name == QLatin1String("qt_fa.qm")) {
                // It names qtquick1_fa, which Debian does not install; Qt cannot load it either.
                QVERIFY2(problem.contains(QLatin1String("not found")), qPrintable(problem));
                QTranslator translator;
                QVERIFY(!translator.load(name, dir));
                continue;
            }
            QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
            QTranslator translator;
            QVERIFY2(translator.load(name, dir), qPrintable(name));
            ++loaded;
        }
        QCOMPARE(loaded, files.size() - 1);
    }

    void compressedCataloguesWithOpenChainsAreRefused()
    {
        int refused = 0;
        for (int count : { 1, 2, 3, 5, 8, 13, 21, 34, 55, 64 }) {
            const QString name = QStringLiteral("compressed_%1.qm").arg(count);
            const QByteArray bytes = readAll(fixturePath(qPrintable(name)));
            QVERIFY(!bytes.isEmpty());
            const QString problem = check(bytes);
            if (problem.isEmpty()) {
                // Sound: an unknown context must stay inside the file.
                loadAndExercise(bytes);
                continue;
            }
            QVERIFY2(problem.contains(QLatin1String("not terminated")),
                qPrintable(name + QStringLiteral(": ") + problem));
            ++refused;
        }
        QVERIFY2(
            refused > 0, "lrelease -compress left no chain open; the fixtures need more sizes");
    }

    void damage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the file is sound
        const QByteArray msgs = message("C", "x", QStringLiteral("X"));
        const QByteArray hash = hashes({ { elfHash("x"), 0 } });
        const auto withMessages = [&](const QByteArray &messages) {
            return file({ block(0x42, hash), block(0x69, messages) });
        };
        const auto withRules = [](const QByteArray &rules) { return file({ block(0x88, rules) }); };
        const auto withDependencies
            = [](const QByteArray &deps) { return file({ block(0x96, deps) }); };
        const auto withContexts = [&](const QByteArray &contexts) {
            return file({ block(0x42, hash), block(0x69, msgs), block(0x2F, contexts) });
        };

        QTest::newRow("sound minimal catalogue") << minimal() << "";
        QTest::newRow("empty file") << QByteArray() << "too short";
        QTest::newRow("truncated magic") << magic().left(10) << "too short";
        QTest::newRow("wrong magic") << QByteArray(16, 'x') << "magic";
        QTest::newRow("block past the end")
            << magic() + char(0x42) + u32(100) + QByteArray(8, 0) << "runs past";
        QTest::newRow("unknown block") << file({ block(0x55, "abc") }) << "unknown block";
        QTest::newRow("repeated block")
            << file({ block(0xA7, "ru"), block(0xA7, "de") }) << "repeated block";
        QTest::newRow("end marker")
            << magic() + QByteArray(5, 0) + block(0xA7, "ru") << "end marker";
        QTest::newRow("stray tail") << minimal() + "abc"
                                    << "stray bytes";
        QTest::newRow("hash table not a multiple of 8")
            << file({ block(0x42, hash + "abcd"), block(0x69, msgs) }) << "multiple of 8";
        QTest::newRow("hashes without messages")
            << file({ block(0x42, hash) }) << "without messages";
        QTest::newRow("offset past the messages")
            << file({ block(0x42, hashes({ { 1, 500 } })), block(0x69, msgs) }) << "points past";
        QTest::newRow("unsorted hashes")
            << file({ block(0x42, hashes({ { 9, 0 }, { 3, 0 } })), block(0x69, msgs) })
            << "not sorted";
        QTest::newRow("negative translation length loops")
            << withMessages(char(3) + u32(0xFFFFFFFB) + char(1)) << "damaged message";
        QTest::newRow("odd translation length")
            << withMessages(char(3) + u32(3) + "abc" + char(1)) << "damaged message";
        QTest::newRow("source length past the block")
            << withMessages(char(6) + u32(0x7FFFFFFF) + "x" + char(1)) << "damaged message";
        QTest::newRow("length field across the block end")
            << withMessages(char(7) + QByteArray("\0\0", 2)) << "damaged message";
        QTest::newRow("obsolete record cut short")
            << withMessages(char(5) + QByteArray("\0\0", 2)) << "damaged message";
        QTest::newRow("unknown record")
            << withMessages(QByteArray("\x09\x01")) << "damaged message";
        QTest::newRow("message without end") << withMessages(record(6, "x")) << "damaged message";
        QTest::newRow("null translation is sound")
            << withMessages(char(3) + u32(0xFFFFFFFF) + record(6, "x") + char(1)) << "";
        QTest::newRow("context table of size 0") << withContexts(u16(0)) << "size 0";
        QTest::newRow("context table of one byte") << withContexts("\x01") << "too short";
        QTest::newRow("context slots past the block")
            << withContexts(u16(10) + u16(1)) << "slots run past";
        QTest::newRow("context slot past the block")
            << withContexts(u16(1) + u16(100) + u16(0)) << "points past";
        QTest::newRow("open context chain")
            << withContexts(u16(1) + u16(1) + u16(0) + char(1) + "C") << "not terminated";
        QTest::newRow("terminated context chain")
            << withContexts(u16(1) + u16(1) + u16(0) + char(1) + "C" + char(0)) << "";
        QTest::newRow("plural rules: reserved bit") << withRules("\x81\x01") << "bad opcode";
        QTest::newRow("plural rules: no test")
            << withRules(QByteArray("\x00\x01", 2)) << "bad opcode";
        QTest::newRow("plural rules: missing operand") << withRules("\x01") << "missing operand";
        QTest::newRow("plural rules: range missing operand")
            << withRules("\x04\x01") << "missing operand";
        QTest::newRow("plural rules: trailing joiner")
            << withRules("\x01\x01\xFD") << "end in a joiner";
        QTest::newRow("plural rules: bad joiner")
            << withRules("\x01\x01\x05\x01\x01") << "bad joiner";
        QTest::newRow("plural rules of Russian")
            << withRules(QByteArray::fromHex("1101FD290BFF140204FD2C0A13")) << "";
        QTest::newRow("dependency: null name") << withDependencies(u32(0xFFFFFFFF)) << "bad name";
        QTest::newRow("dependency: empty name") << withDependencies(u32(0)) << "bad name";
        QTest::newRow("dependency: odd length") << withDependencies(u32(3) + "abc") << "bad name";
        QTest::newRow("dependency: cut short")
            << withDependencies(QByteArray("\0\0", 2)) << "truncated";
    }

    void damage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString problem = check(bytes);
        if (reason.isEmpty()) {
            QCOMPARE(problem, QString());
            loadAndExercise(bytes);
        } else {
            QVERIFY2(problem.contains(reason), qPrintable(problem));
        }
    }

    void minimalCatalogueTranslates()
    {
        const QByteArray bytes = minimal();
        QTranslator translator;
        QVERIFY(translator.load(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()));
        QCOMPARE(translator.translate("C", "x"), QStringLiteral("X"));
    }

    void dependencies_data()
    {
        QTest::addColumn<QStringList>("files"); // name=dependency,... ("" for none)
        QTest::addColumn<QString>("reason");
        QTest::newRow("depends on itself") << QStringList { "self=self" } << "depends on itself";
        QTest::newRow("cycle of two") << QStringList { "a=b", "b=a" } << "depends on itself";
        QTest::newRow("missing dependency") << QStringList { "a=gone" } << "gone not found";
        QTest::newRow("chain") << QStringList { "a=b", "b=c", "c=" } << "";
        QTest::newRow("damaged dependency") << QStringList { "a=b", "b=!" } << "dependency b:";
    }

    void dependencies()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        for (const QString &entry : files) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString dependency = entry.section(QLatin1Char('='), 1);
            QByteArray bytes = minimal();
            if (dependency == QLatin1String("!"))
                bytes.chop(1);
            else if (!dependency.isEmpty())
                bytes += block(0x96, u32(quint32(dependency.size() * 2)) + utf16(dependency));
            QVERIFY(writeFile(dir.filePath(name + QStringLiteral(".qm")), bytes));
        }
        const QString first
            = dir.filePath(files.first().section(QLatin1Char('='), 0, 0) + QStringLiteral(".qm"));
        const QString problem = corvessa::checkTranslationFile(first, dir.path());
        if (reason.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(reason), qPrintable(problem));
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
        QTest::newRow("a FIFO is no file, and does not stall") << "pipe_ru"
                                                               << "pipe.qm";
        QTest::newRow("nothing") << "nothing"
                                 << "";
    }

    void resolvesTheFileQtOpens()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("app_en.qm"), minimal()));
        QVERIFY(writeFile(dir.filePath("app_en.qm.qm"), minimal()));
        QVERIFY(writeFile(dir.filePath("base.qm"), minimal()));
        QVERIFY(writeFile(dir.filePath("pipe.qm"), minimal()));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder_en.qm")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe_ru.qm")).constData(), 0600), 0);
        const QString path = expected.isEmpty() ? QString() : dir.filePath(expected);

        QCOMPARE(corvessa::resolveTranslationFile(fileName, dir.path()), path);
        QString opened;
        const QString problem = corvessa::checkTranslationFileToLoad(fileName, dir.path(), &opened);
        QCOMPARE(opened, path);
        QCOMPARE(problem.isEmpty(), !path.isEmpty());
        QTranslator translator;
        QCOMPARE(translator.load(fileName, dir.path()), !path.isEmpty());
        QCOMPARE(translator.filePath(), path);
    }

    void everyTruncationIsRefusedOrSafe()
    {
        const QByteArray whole = readAll(fixturePath("plural_ru.qm"));
        QVERIFY(whole.size() > 100);
        int passed = 0;
        for (int length = 0; length < whole.size(); ++length) {
            const QByteArray cut = whole.left(length);
            if (check(cut).isEmpty()) {
                ++passed;
                loadAndExercise(cut);
            }
        }
        // Only cuts at a block boundary can pass.
        QVERIFY(passed < 5);
    }

    void randomCorruptionIsRefusedOrSafe()
    {
        const QByteArray whole = readAll(fixturePath("plural_ru.qm"));
        QRandomGenerator random(20261222);
        int refused = 0;
        const int rounds = 3000;
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes = whole;
            const int changes = 1 + random.bounded(4);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            if (!check(bytes).isEmpty())
                ++refused;
            else
                loadAndExercise(bytes);
        }
        QVERIFY(refused > rounds / 10);
    }
};

QTEST_GUILESS_MAIN(tst_QmCheck)
#include "tst_qmcheck.moc"
