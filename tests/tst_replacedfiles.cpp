// SPDX-License-Identifier: BSD-3-Clause
// loadLanguage() while a file is replaced or cut short at the worst moment, by the preloaded
// file shim: right after the library opened it, and right after it learnt its size. Only the
// bytes that were checked may be installed, and nothing may fault.

#include "qmbytes.h"
#include "testsupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <dlfcn.h>

using namespace qmbytes;

namespace {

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
        QVERIFY2(dlsym(RTLD_DEFAULT, "corvessa_fileshim_active"),
            "run with the file shim preloaded (LD_PRELOAD), as CTest does");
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

private:
    QByteArray m_sound;
    QCorvessa *m_lan = nullptr;
    std::unique_ptr<LanguageChangeCounter> m_events;
};

QTEST_GUILESS_MAIN(tst_ReplacedFiles)
#include "tst_replacedfiles.moc"
