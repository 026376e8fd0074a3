// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() on directories of damaged and odd files: nothing crashes, nothing damaged is
// installed, and the translators and state the manager already had stay as they were.

#include "fixturefiles.h"
#include "qmbytes.h"
#include "qmchecks.h"
#include "testsupport.h"

#include <loadplan_p.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <algorithm>

#include <malloc.h>

using namespace qmbytes;

namespace {

// A translator in front of the others while a load runs: whatever answers the probe instead
// was installed by the load.
const char probeContext[] = "Files";
const char probeSource[] = "Open";
const char probeComment[] = "verb";

QTranslator *sentinel()
{
    using namespace qmbytes;
    static const QByteArray bytes = file({ block(0x42, hashes({ { elfHash("Openverb"), 0 } })),
        block(0x69,
            record(3, utf16(QStringLiteral("sentinel"))) + record(8, "verb") + record(6, "Open")
                + record(7, "Files") + char(1)) });
    auto *translator = new QTranslator;
    if (!translator->load(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()))
        return nullptr;
    return translator;
}

QString probe()
{
    return QCoreApplication::translate(probeContext, probeSource, probeComment);
}

} // namespace

class tst_BadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(registerFixture("worked"));
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        m_lan->loadAllLanguage();
        m_lan->setCurrentLanguage("en");
        m_registry = registryFiles(m_lan);
        m_sound = readAll(fixturePath("plural_ru.qm"));
        QVERIFY(!m_sound.isEmpty());
        m_events->take();
    }

    // Qt ignores a tail too short for a block header, so a cut at most five bytes past the
    // end of a block may load; any other cut must not.
    void everyTruncation()
    {
        QList<int> blockEnds { 16 };
        while (blockEnds.last() + 5 <= m_sound.size()) {
            const QByteArray header = m_sound.mid(blockEnds.last() + 1, 4);
            const quint32 length = (quint32(uchar(header[0])) << 24)
                | (quint32(uchar(header[1])) << 16) | (quint32(uchar(header[2])) << 8)
                | quint32(uchar(header[3]));
            blockEnds.append(blockEnds.last() + 5 + int(length));
        }
        QCOMPARE(blockEnds.last(), m_sound.size());
        for (int length = 0; length < m_sound.size(); ++length) {
            bool installed = false;
            QVERIFY2(load(m_sound.left(length), &installed), qPrintable(QString::number(length)));
            if (!installed)
                continue;
            const bool nearABlockEnd = std::any_of(blockEnds.cbegin(), blockEnds.cend(),
                [length](int end) { return length >= end && length - end <= 5; });
            QVERIFY2(nearABlockEnd, qPrintable(QString::number(length)));
        }
    }

    void randomCorruption()
    {
        QRandomGenerator random(1222);
        int refused = 0;
        for (int round = 0; round < 500; ++round) {
            QByteArray bytes = m_sound;
            for (int i = 1 + random.bounded(4); i > 0; --i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            bool installed = false;
            QVERIFY2(load(bytes, &installed), qPrintable(QString::number(round)));
            refused += installed ? 0 : 1;
        }
        QVERIFY(refused > 50);
    }

    void oddEntries_data()
    {
        QTest::addColumn<QStringList>("files"); // fixturefiles notation; odd_ru.qm is listed
        QTest::newRow("broken symlink named .qm") << QStringList { "odd_ru.qm->nowhere" };
        QTest::newRow("symlink loop")
            << QStringList { "odd_ru.qm->odd2_ru.qm", "odd2_ru.qm->odd_ru.qm" };
        QTest::newRow("directory named .qm") << QStringList { "odd_ru.qm/" };
        QTest::newRow("FIFO named .qm") << QStringList { "odd_ru.qm|" };
        QTest::newRow("sound catalogue under another extension")
            << QStringList { "odd_ru.qm.txt=qm:plural_ru" };
        // Qt itself would recurse on this file until the stack overflows.
        QTest::newRow("catalogue that depends on itself")
            << QStringList { "odd_ru.qm=catalogue>odd_ru" };
        // load("odd_ru.qm") opens odd_ru.qm.qm when it exists: that is the file checked, and
        // Qt alone would recurse on it (it names odd_ru.qm, which is itself).
        QTest::newRow("damaged file that Qt would open instead")
            << QStringList { "odd_ru.qm=qm:plural_ru", "odd_ru.qm.qm=catalogue>odd_ru.qm" };
        // Each names the next 60 times: Qt alone would build 219,660 translators and abort.
        QTest::newRow("dependency fan-out") << QStringList { "odd_ru.qm=catalogue>f1*60",
            "f1.qm=catalogue>f2*60", "f2.qm=catalogue>f3*60", "f3.qm=catalogue" };
    }

    void oddEntries()
    {
        QFETCH(QStringList, files);
        const QString dir = freshDirectory();
        QCOMPARE(fixturefiles::write(dir, files), QString());
        QCOMPARE(loadBehindSentinel(dir), QStringLiteral("sentinel"));
        QCOMPARE(m_loadEvents, 0);
    }

    // What outside testers tried: each is refused, or loads within the caps, with the host
    // alive and nothing kept of a refused file.
    void attacks_data()
    {
        QTest::addColumn<QStringList>("files"); // fixturefiles notation
        QTest::addColumn<QStringList>("sparse"); // name=size: files that claim a size they lack
        QTest::addColumn<int>("installed"); // the language changes of the load; -c: at most
                                            // as many files of cost c as the process may hold
        const QString nul(QChar(0));
        // Qt finds no file of a name holding U+0000, cuts it at '_' and opens A.qm.
        QTest::newRow("a dependency named A_ and U+0000") << QStringList {
            QStringLiteral("x_ru.qm=catalogue>A_") + nul, "A_=catalogue", "A.qm=catalogue>A"
        } << QStringList() << 0;
        QTest::newRow("a dependency name of 200,000 characters") << QStringList {
            QStringLiteral("x_ru.qm=catalogue>") + QString(200000, QLatin1Char('n'))
        } << QStringList() << 0;
        QTest::newRow("a file of 2,147,483,623 bytes")
            << QStringList() << QStringList { "big_ru.qm=2147483623" } << 0;
        QTest::newRow("a hundred catalogues of 50 MB") << QStringList() << [] {
            QStringList files;
            for (int i = 0; i < 100; ++i)
                files << QStringLiteral("sparse%1_ru.qm=52428800").arg(i);
            return files;
        }() << 0;
        QTest::newRow("a chain of dependencies of 1.9 GB each")
            << QStringList { "x_ru.qm=catalogue>d1" }
            << QStringList { "d1.qm=1900000000", "d2.qm=1900000000" } << 0;
        QTest::newRow("top files that share large dependencies")
            << QStringList { "a_ru.qm=catalogue>d1,d2,d3", "b_ru.qm=catalogue>d1,d2,d3",
                   "c_ru.qm=catalogue>d3,d2,d1" }
            << QStringList { "d1.qm=1000000000", "d2.qm=1000000000", "d3.qm=1000000000" } << 0;
        QTest::newRow("a device as a dependency")
            << QStringList { "x_ru.qm=catalogue>/dev/null" } << QStringList() << 0;
        // Qt passes over what is no regular file, and so does the library.
        QTest::newRow("a FIFO named like the file Qt would open first")
            << QStringList { "x_ru.qm=qm:plural_ru", "x_ru.qm.qm|" } << QStringList() << 1;
        QStringList many;
        for (int i = 0; i < 1100; ++i)
            many << QStringLiteral("t%1_ru.qm=catalogue>leaf*63").arg(i);
        many << QStringLiteral("leaf.qm=catalogue");
        // Each costs every lookup 64 times 33 (32 and a hash entry for itself and for each
        // naming of the leaf): the process's bound on lookup work takes what fits and refuses
        // the rest.
        QTest::newRow("1,100 files, each naming a leaf 63 times")
            << many << QStringList() << -(64 * 33);
    }

    void attacks()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, sparse);
        const QString dir = freshDirectory();
        QCOMPARE(fixturefiles::write(dir, files), QString());
        for (const QString &file : sparse) {
            QFile big(dir + QLatin1Char('/') + file.section(QLatin1Char('='), 0, 0));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(file.section(QLatin1Char('='), 1).toLongLong()));
        }
        const qint64 heap = heapInUse();
        loadBehindSentinel(dir);
        QFETCH(int, installed);
        if (installed >= 0) {
            QCOMPARE(m_loadEvents, installed);
        } else {
            // Files of this cost each, as many as the bound leaves room for after earlier loads.
            QVERIFY(m_loadEvents > 0);
            QVERIFY(m_loadEvents <= int(corvessa::maxLookupWork / -installed));
        }
        // Qt maps no file of its own: every byte comes from the library.
        QVERIFY(!readAll(QStringLiteral("/proc/self/maps")).contains(QFile::encodeName(dir)));
        // Nothing of a refused file stays; the files installed keep their bytes.
        if (m_loadEvents == 0 && heap >= 0)
            QVERIFY2(
                heapInUse() - heap < 64 * 1024, qPrintable(QString::number(heapInUse() - heap)));
        lookUpEverything();
    }

    void checkedFileIsTheOneLoaded()
    {
        const QString dir = freshDirectory();
        QCOMPARE(fixturefiles::write(dir, { "odd_ru.qm=damaged", "odd_ru.qm.qm=qm:plural_ru" }),
            QString());
        // Both names are listed, and both open odd_ru.qm.qm.
        QCOMPARE(loadBehindSentinel(dir), QStringLiteral("Открыть"));
        QCOMPARE(m_loadEvents, 2);
    }

    // QDir cleans "link/../real" to "real" while the kernel follows the link first: the files
    // listed are the files loaded, from the directory that the scan's message names.
    void listedAndLoadedFromOneDirectory()
    {
        const QString root = freshDirectory();
        QCOMPARE(
            fixturefiles::write(root,
                { "real/", "other/real/", "other/sub/", "link->other/sub",
                    "real/lexical_ru.qm=qm:plural_ru", "other/real/kernel_ru.qm=qm:plural_ru" }),
            QString());
        DebugRecorder debug;
        m_lan->loadLanguage("ru", root + QStringLiteral("/link/../real"));
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QLatin1Char('"') + root + QStringLiteral("/real\""));
        QCOMPARE(m_events->take(), 1);
    }

    void tenThousandFiles()
    {
        const QString dir = freshDirectory();
        QStringList files;
        for (int i = 0; i < 9995; ++i)
            files << QStringLiteral("junk_%1_ru.qm=empty").arg(i);
        for (int i = 0; i < 5; ++i)
            files << QStringLiteral("good_%1_ru.qm=qm:plural_ru").arg(i);
        QCOMPARE(fixturefiles::write(dir, files), QString());
        QCOMPARE(QDir(dir).count(), 10002u); // with . and ..
        QCOMPARE(loadBehindSentinel(dir), QStringLiteral("Открыть"));
        QCOMPARE(m_loadEvents, 5);
    }

    void stateSurvivesTheBadInput()
    {
        QCOMPARE(m_lan->getCurrentLanguage(), QStringLiteral("ru"));
        QCOMPARE(registryFiles(m_lan), m_registry);
        QCOMPARE(whoAnswers(), QStringLiteral("app_en"));
        m_lan->setCurrentLanguage("pt");
        QCOMPARE(whoAnswers(), QStringLiteral("app_pt"));
        QCOMPARE(m_lan->getLanguageMap().size(), 3);
    }

private:
    // The heap in use, as glibc counts it, or -1 where another allocator stands in for it (the
    // sanitizers' and memcheck's).
    static qint64 heapInUse()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return -1;
#else
        if (!qEnvironmentVariableIsEmpty("CORVESSA_TEST_WRAPPER"))
            return -1;
        const struct mallinfo2 info = ::mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
#endif
    }

    QString freshDirectory()
    {
        const QString dir = m_root.filePath(QString::number(++m_directories));
        QDir().mkpath(dir);
        return dir;
    }

    // Loads the directory for ru behind a sentinel translator, and returns what then answers
    // the probe: the sentinel's text unless the load installed a translator that has the probe.
    // The language changes of the load itself are left in m_loadEvents.
    QString loadBehindSentinel(const QString &dir)
    {
        std::unique_ptr<QTranslator> behind(sentinel());
        if (!behind)
            return QStringLiteral("no sentinel");
        QCoreApplication::installTranslator(behind.get());
        m_events->take();
        m_lan->loadLanguage(QStringLiteral("ru"), dir);
        m_loadEvents = m_events->take();
        const QString answer = probe();
        QCoreApplication::removeTranslator(behind.get());
        m_events->take();
        return answer;
    }

    // Loads bytes as the only file of a fresh directory (a file a translator may have mapped is
    // never rewritten). Fails the test unless the library installed them exactly when they are
    // sound, as lookups show: what the probe reads then is what Qt alone reads in the same bytes,
    // loaded here against an inaccessible page, with the checker out of the way, and looked up
    // in every way so that a read past them faults. Returns whether they were installed.
    bool load(const QByteArray &bytes, bool *installed)
    {
        const QString dir = freshDirectory();
        if (!writeFile(dir + QStringLiteral("/damaged_ru.qm"), bytes))
            return false;
        const QString answer = loadBehindSentinel(dir);
        QString expected = QStringLiteral("sentinel");
        if (!checkGuarded(bytes)) {
            const GuardedBytes guarded(bytes);
            QTranslator alone;
            if (!alone.load(guarded.data(), guarded.size(), dir))
                return false; // Qt must load what the check passes
            const QString own = alone.translate(probeContext, probeSource, probeComment);
            if (!own.isNull())
                expected = own;
            exercise(alone);
        }
        m_events->take();
        *installed = answer != QLatin1String("sentinel");
        return answer == expected;
    }

    QTemporaryDir m_root;
    int m_directories = 0;
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
    int m_loadEvents = 0;
    QMap<QString, QStringList> m_registry;
    QByteArray m_sound;
};

QTEST_GUILESS_MAIN(tst_BadInput)
#include "tst_badinput.moc"
