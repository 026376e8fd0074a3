// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() while a file is replaced or cut short at the worst moment, by the file shim
// linked into the test: right after the library opened it, and right after it learnt its size.
// Only the bytes that were checked may be installed, dependencies too, and nothing may fault;
// what is no regular file is never opened.

#include "qmbytes.h"
#include "testsupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <dlfcn.h>
#include <sys/stat.h>

using namespace qmbytes;

extern "C" {
void corvessa_fileshim_forget();
const char *corvessa_fileshim_opened(int index);
int corvessa_fileshim_fifo_opens();
}

namespace {

QStringList openedPaths()
{
    QStringList paths;
    for (int i = 0; const char *path = corvessa_fileshim_opened(i); ++i)
        paths.append(QFile::decodeName(path));
    return paths;
}

void arm(const QByteArray &action, const QString &target, const QString &source = QString())
{
    qputenv("CORVESSA_SHIM_ACTION", action);
    qputenv("CORVESSA_SHIM_SOURCE", QFile::encodeName(source));
    qputenv("CORVESSA_SHIM_TARGET", QFile::encodeName(target));
}

} // namespace

class tst_ReplacedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(dlsym(RTLD_DEFAULT, "corvessa_fileshim_active"), "the file shim is not linked in");
        m_sound = readAll(fixturePath("plural_ru.qm"));
        QVERIFY(!m_sound.isEmpty());
        m_events.reset(new LanguageChangeCounter);
        m_lan = QCorvessa::self();
        m_events->take(); // the built-in catalogue's, while the instance was made
    }

    void cleanup() { arm(QByteArray(), QString()); }

    // A catalogue that depends on itself is renamed over the sound one right after the
    // library opened it. Had Qt opened the file again by its name, it would recurse until the
    // stack overflows; the library gave it the bytes it had checked.
    void replacedAfterTheOpen()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("app_ru.qm"));
        const QString evil = dir.filePath(QStringLiteral("evil"));
        QVERIFY(writeFile(target, m_sound));
        const QByteArray selfDependent
            = minimal() + block(0x96, u32(12) + utf16(QStringLiteral("app_ru")));
        QVERIFY(writeFile(evil, selfDependent));
        arm("swap", target, evil);
        m_lan->loadLanguage(QStringLiteral("ru"), dir.path());
        QVERIFY2(!QFileInfo::exists(evil), "the shim did not replace the file");
        QCOMPARE(readAll(target), selfDependent);
        QCOMPARE(m_events->take(), 1);
        QCOMPARE(QCoreApplication::translate("Files", "Open", "verb"), QStringLiteral("Открыть"));
    }

    // The file is cut to 40 bytes between the library's look at its size and its read: a
    // mapping of the old size would fault past the new end. The library reads what is there,
    // finds it damaged and installs nothing.
    void cutShortWhileRead()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("cut_ru.qm"));
        QVERIFY(writeFile(target, m_sound));
        arm("truncate", target);
        m_lan->loadLanguage(QStringLiteral("ru"), dir.path());
        QCOMPARE(QFileInfo(target).size(), qint64(40));
        QCOMPARE(m_events->take(), 0);
    }

    // A dependency is swapped for one that depends on itself right after the library opened
    // it: Qt, opening it again by its path, would recurse until the stack overflows. The
    // library hands Qt the bytes it checked.
    void dependencyReplacedAfterTheOpen()
    {
        QTemporaryDir dir;
        const QString dependency = dir.filePath(QStringLiteral("plural.qm"));
        const QString evil = dir.filePath(QStringLiteral("evil"));
        QVERIFY(writeFile(dependency, m_sound));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("meta_ru.qm")),
            minimal() + block(0x96, u32(12) + utf16(QStringLiteral("plural")))));
        const QByteArray selfDependent
            = minimal() + block(0x96, u32(12) + utf16(QStringLiteral("plural")));
        QVERIFY(writeFile(evil, selfDependent));
        arm("swap", dependency, evil);
        m_lan->loadLanguage(QStringLiteral("ru"), dir.path());
        QVERIFY2(!QFileInfo::exists(evil), "the shim did not replace the file");
        QCOMPARE(m_events->take(), 1);
        QCOMPARE(QCoreApplication::translate("Files", "Open", "verb"), QStringLiteral("Открыть"));
    }

    // Devices, FIFOs and sockets are looked at, as Qt looks at a candidate, and never opened:
    // opening one can have effects (a terminal allocated, a serial line's DTR raised).
    void noFileOfAnotherTypeIsOpened()
    {
        QTemporaryDir dir;
        QVERIFY(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.qm"))).constData(), 0600)
            == 0);
        QVERIFY(::mkfifo(
                    QFile::encodeName(dir.filePath(QStringLiteral("fifo_ru.qm"))).constData(), 0600)
            == 0);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("meta_ru.qm")),
            minimal() + block(0x96, u32(8) + utf16(QStringLiteral("pipe")))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("device_ru.qm")),
            minimal() + block(0x96, u32(18) + utf16(QStringLiteral("/dev/null")))));
        corvessa_fileshim_forget();
        m_lan->loadLanguage(QStringLiteral("ru"), dir.path());
        const QStringList opened = openedPaths();
        QCOMPARE(m_events->take(), 0);
        QVERIFY(opened.contains(dir.filePath(QStringLiteral("meta_ru.qm"))));
        for (const QString &path : opened) {
            QVERIFY2(!path.endsWith(QLatin1String("pipe.qm"))
                    && !path.endsWith(QLatin1String("fifo_ru.qm"))
                    && !path.startsWith(QLatin1String("/dev/")),
                qPrintable(path));
        }
    }

    // A dependency swapped for a link to a FIFO right after its type was looked at, and before
    // it is opened for reading: what is opened for reading is the file whose type the open
    // itself looked at, so no FIFO is ever opened; the tree, whose dependency is no longer a
    // catalogue, is refused, and the host goes on.
    void swappedForAFifoAfterTheLook()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString link = dir.filePath(QStringLiteral("link.qm"));
        QVERIFY(QFile::link(fifo, link));
        // In a directory of its own, which no listing of the load has looked at.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sub/leaf.qm")), m_sound));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tree_ru.qm")),
            minimal() + block(0x96, u32(16) + utf16(QStringLiteral("sub/leaf")))));
        QVERIFY(QFileInfo(link).isSymLink());
        arm("swap-on-check", dir.filePath(QStringLiteral("sub/leaf.qm")), link);
        corvessa_fileshim_forget();
        m_lan->loadLanguage(QStringLiteral("ru"), dir.path());
        QVERIFY2(!QFileInfo::exists(link), "the shim did not swap the file");
        QCOMPARE(corvessa_fileshim_fifo_opens(), 0);
        QCOMPARE(m_events->take(), 0);
    }

private:
    QByteArray m_sound;
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
};

QTEST_GUILESS_MAIN(tst_ReplacedFiles)
#include "tst_replacedfiles.moc"
