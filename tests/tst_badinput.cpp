// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() on directories of damaged and odd files: nothing crashes, nothing damaged is
// installed, and the translators and state the manager already had stay as they were.

#include "guardedbytes.h"
#include "qmbytes.h"
#include "qmcheck.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <algorithm>

using namespace qmbytes;

namespace {

// The check and Qt read the bytes against an inaccessible page, so that a read past them
// faults at once.
bool sound(const QByteArray &bytes)
{
    const GuardedBytes guarded(bytes);
    return corvessa::checkTranslationData(guarded.data(), guarded.size(), nullptr).isEmpty();
}

// Qt sends no language-change event for a translator without messages, so only the installation
// of a sound catalogue that holds something is seen.
bool seenWhenInstalled(const QByteArray &bytes)
{
    if (!sound(bytes))
        return false;
    const GuardedBytes guarded(bytes);
    QTranslator translator;
    return translator.load(guarded.data(), guarded.size()) && !translator.isEmpty();
}

// Every installed translator answers each lookup in turn: a damaged one would show here.
void lookUpEverything()
{
    for (const char *context : { "Files", "", "Fixture", "Nope" })
        for (const char *source : { "%n file(s)", "Open", "No context", "whoami", "missing" })
            for (int n : { -1, 1, 3, 11 })
                QCoreApplication::translate(context, source, "verb", n);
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
            const quint32 length = (quint32(uchar(header[0])) << 24) | (quint32(uchar(header[1])) << 16)
                | (quint32(uchar(header[2])) << 8) | quint32(uchar(header[3]));
            blockEnds.append(blockEnds.last() + 5 + int(length));
        }
        QCOMPARE(blockEnds.last(), m_sound.size());
        for (int length = 0; length < m_sound.size(); ++length) {
            if (!load(m_sound.left(length)))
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
            refused += load(bytes) ? 0 : 1;
        }
        QVERIFY(refused > 50);
    }

    void oddEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("broken symlink named .qm") << "broken-link";
        QTest::newRow("symlink loop") << "link-loop";
        QTest::newRow("directory named .qm") << "directory";
        QTest::newRow("sound catalogue under another extension") << "extension";
        QTest::newRow("catalogue that depends on itself") << "self-dependency";
        QTest::newRow("damaged file that Qt would open instead") << "shadowed";
        // Each names the next 60 times: Qt alone would build 219,660 translators and abort.
        QTest::newRow("dependency fan-out") << "fan-out";
    }

    void oddEntries()
    {
        QFETCH(QString, kind);
        const QString dir = freshDirectory();
        const QString file = dir + QStringLiteral("/odd_ru.qm");
        if (kind == QLatin1String("broken-link")) {
            QVERIFY(QFile::link(dir + QStringLiteral("/nowhere"), file));
        } else if (kind == QLatin1String("link-loop")) {
            QVERIFY(QFile::link(dir + QStringLiteral("/odd2_ru.qm"), file));
            QVERIFY(QFile::link(file, dir + QStringLiteral("/odd2_ru.qm")));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir).mkdir(QStringLiteral("odd_ru.qm")));
        } else if (kind == QLatin1String("extension")) {
            QVERIFY(writeFile(file + QStringLiteral(".txt"), m_sound));
        } else if (kind == QLatin1String("self-dependency")) {
            // Qt itself would recurse on this file until the stack overflows.
            QVERIFY(writeFile(
                file, minimal() + block(0x96, u32(12) + utf16(QStringLiteral("odd_ru")))));
        } else if (kind == QLatin1String("fan-out")) {
            const auto names = [](const QString &name) {
                QByteArray list;
                for (int i = 0; i < 60; ++i)
                    list += u32(quint32(name.size() * 2)) + utf16(name);
                return block(0x96, list);
            };
            QVERIFY(writeFile(file, minimal() + names(QStringLiteral("f1"))));
            QVERIFY(writeFile(dir + QStringLiteral("/f1.qm"), minimal() + names(QStringLiteral("f2"))));
            QVERIFY(writeFile(dir + QStringLiteral("/f2.qm"), minimal() + names(QStringLiteral("f3"))));
            QVERIFY(writeFile(dir + QStringLiteral("/f3.qm"), minimal()));
        } else {
            // load("odd_ru.qm") opens odd_ru.qm.qm when it exists: that is the file checked,
            // and Qt alone would recurse on this one (it names odd_ru.qm, which is itself).
            QVERIFY(writeFile(file, m_sound));
            QVERIFY(writeFile(file + QStringLiteral(".qm"),
                minimal() + block(0x96, u32(18) + utf16(QStringLiteral("odd_ru.qm")))));
        }
        m_lan->loadLanguage("ru", dir);
        QCOMPARE(m_events->take(), 0);
        lookUpEverything();
    }

    void checkedFileIsTheOneLoaded()
    {
        const QString dir = freshDirectory();
        QVERIFY(writeFile(dir + QStringLiteral("/odd_ru.qm"), QByteArray("damaged")));
        QVERIFY(writeFile(dir + QStringLiteral("/odd_ru.qm.qm"), m_sound));
        // Both names are listed, and both open odd_ru.qm.qm.
        m_lan->loadLanguage("ru", dir);
        QCOMPARE(m_events->take(), 2);
        QCOMPARE(QCoreApplication::translate("Files", "Open", "verb"), QStringLiteral("Открыть"));
    }

    // QDir cleans "link/../real" to "real" while the kernel follows the link first: the files
    // listed are the files loaded, from the directory that the scan's message names.
    void listedAndLoadedFromOneDirectory()
    {
        const QString root = freshDirectory();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/real")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/other/real")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/other/sub")));
        QVERIFY(QFile::link(root + QStringLiteral("/other/sub"), root + QStringLiteral("/link")));
        QVERIFY(writeFile(root + QStringLiteral("/real/lexical_ru.qm"), m_sound));
        QVERIFY(writeFile(root + QStringLiteral("/other/real/kernel_ru.qm"), m_sound));
        DebugRecorder debug;
        m_lan->loadLanguage("ru", root + QStringLiteral("/link/../real"));
        QCOMPARE(debug.entries.size(), 1);
        QCOMPARE(debug.entries.first().text, QLatin1Char('"') + root + QStringLiteral("/real\""));
        QCOMPARE(m_events->take(), 1);
    }

    void tenThousandFiles()
    {
        const QString dir = freshDirectory();
        for (int i = 0; i < 9995; ++i)
            QVERIFY(writeFile(dir + QStringLiteral("/junk_%1_ru.qm").arg(i), QByteArray()));
        for (int i = 0; i < 5; ++i)
            QVERIFY(writeFile(dir + QStringLiteral("/good_%1_ru.qm").arg(i), m_sound));
        QCOMPARE(QDir(dir).count(), 10002u); // with . and ..
        m_lan->loadLanguage("ru", dir);
        QCOMPARE(m_events->take(), 5);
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
    QString freshDirectory()
    {
        const QString dir = m_root.filePath(QString::number(++m_directories));
        QDir().mkpath(dir);
        return dir;
    }

    // Loads bytes as the only file of a fresh directory (a file a translator may have mapped is
    // never rewritten) and returns whether it was installed, which must be exactly when the
    // bytes are sound.
    bool load(const QByteArray &bytes)
    {
        const QString dir = freshDirectory();
        if (!writeFile(dir + QStringLiteral("/damaged_ru.qm"), bytes))
            qFatal("cannot write %s", qPrintable(dir));
        m_lan->loadLanguage("ru", dir);
        const int installed = m_events->take();
        lookUpEverything();
        // Whatever the library let through, Qt must look up safely: here in bytes that end at
        // an inaccessible page, with the checker out of the way.
        if (installed) {
            const GuardedBytes guarded(bytes);
            QTranslator alone;
            if (alone.load(guarded.data(), guarded.size(), dir))
                exercise(alone);
            m_events->take(); // those of the look-ups' own installation
        }
        if (installed != (seenWhenInstalled(bytes) ? 1 : 0))
            qFatal("%d bytes: installed %d times, sound %d", int(bytes.size()), installed,
                int(sound(bytes)));
        return installed == 1;
    }

    QTemporaryDir m_root;
    int m_directories = 0;
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
    QMap<QString, QStringList> m_registry;
    QByteArray m_sound;
};

QTEST_GUILESS_MAIN(tst_BadInput)
#include "tst_badinput.moc"
