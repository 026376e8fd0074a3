// SPDX-License-Identifier: BSD-3-Clause
// Which way a loaded file's bytes are held. A file that root alone can change (owned by root,
// writable by no one else, in directories that root alone can change or that are sticky) and
// that Qt reads as it is, is mapped read-only: package managers replace such files by renaming,
// never in place, so the mapping keeps the bytes that were checked. Every other file is read
// into a private copy. The process must not be root itself, so the test runs a child as an
// unprivileged user and reads, in /proc/self/maps, which files it maps.

#include "fixturefiles.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t nobody = 65534;

bool own(const QString &path, uid_t owner, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::lchown(native.constData(), owner, owner) == 0
        && (QFileInfo(path).isSymLink() || ::chmod(native.constData(), mode) == 0);
}

// In the child: loads each directory for ru and prints the files of root it maps, the text
// that answers Fixture/whoami, and the descriptors the loads left open.
int loadAndPrintMappings(const QString &root)
{
    QCorvessa *lan = QCorvessa::self();
    // The walk up the directories of a file it may map, and a dependency by absolute name,
    // run only for a process that is not root: they too leave no descriptor open.
    const int before = openDescriptors();
    for (const QString &dir : { QString(), QStringLiteral("/open"), QStringLiteral("/sticky"),
             QStringLiteral("/fuse"), QStringLiteral("/unreadable"), QStringLiteral("/users") })
        lan->loadLanguage(QStringLiteral("ru"), root + dir);
    const int leaked = openDescriptors() - before;
    const QStringList maps
        = QString::fromUtf8(readAll(QStringLiteral("/proc/self/maps"))).split(QLatin1Char('\n'));
    QStringList mapped;
    for (const QString &line : maps) {
        const int at = line.indexOf(root);
        if (at >= 0 && !mapped.contains(line.mid(at + root.size() + 1)))
            mapped.append(line.mid(at + root.size() + 1));
    }
    mapped.sort();
    std::printf("%s\n%s\n%d\n", qPrintable(mapped.join(QLatin1Char(' '))),
        qPrintable(QCoreApplication::translate("Files", "Open", "verb")), leaked);
    return 0;
}

} // namespace

class tst_HeldFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mappedOnlyWhatRootAloneCanChange()
    {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs root, to make files of root's and of another user's, and setpriv");
        QTemporaryDir scratch(QStringLiteral("/tmp/corvessa-held-XXXXXX"));
        QVERIFY(scratch.isValid());
        const QString root = scratch.path();
        QCOMPARE(fixturefiles::write(root,
                     { "root_ru.qm=qm:plural_ru", "user_ru.qm=qm:plural_ru",
                         "writable_ru.qm=qm:plural_ru", "meta_ru.qm=catalogue>plural",
                         "plural.qm=qm:plural_ru", "linked.qm=qm:plural_ru",
                         "link_ru.qm->linked.qm", "open/", "sticky/",
                         QStringLiteral("absolute_ru.qm=catalogue>") + root
                             + QStringLiteral("/sticky/insticky_ru"),
                         "open/inopen_ru.qm=qm:plural_ru", "sticky/insticky_ru.qm=qm:plural_ru",
                         "unreadable/", "unreadable/passed_ru.qm=qm:plural_ru",
                         "unreadable/passed_ru.qm.qm=qm:plural_ru" }),
            QString());
        QVERIFY(own(root, 0, 0755));
        QVERIFY(own(root + QStringLiteral("/user_ru.qm"), nobody, 0644));
        QVERIFY(own(root + QStringLiteral("/writable_ru.qm"), 0, 0666));
        QVERIFY(own(root + QStringLiteral("/open"), 0, 0777));
        QVERIFY(own(root + QStringLiteral("/sticky"), 0, 01777));
        // Root's file in a directory another user owns, who could rename another over it.
        QCOMPARE(
            fixturefiles::write(root, { "users/", "users/inusers_ru.qm=qm:plural_ru" }), QString());
        QVERIFY(own(root + QStringLiteral("/users"), nobody, 0755));
        QVERIFY(own(root + QStringLiteral("/users/inusers_ru.qm"), 0, 0644));
        // A first candidate the child cannot read (EACCES): Qt passes over it to the next.
        QVERIFY(own(root + QStringLiteral("/unreadable/passed_ru.qm.qm"), 0, 0));
        // Root's files as FUSE servers show them, which could show any owner and change the
        // bytes under a mapping: one that a user who is not root runs, as an attacker would,
        // whose mount claims root as the owner of every file and of its directory; and one of
        // root's, a file of which is mounted over an entry of root's own directory, on another
        // file system than its directory.
        // Build chroots (sbuild, pbuilder) have neither FUSE nor bindfs: the FUSE cases are
        // left out there, and the test says so at its end.
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        bool fuse = !bindfs.isEmpty() && QFileInfo::exists(QStringLiteral("/dev/fuse"));
        QCOMPARE(fixturefiles::write(root,
                     { "fuse-source/", "fuse-source/fuse_ru.qm=qm:plural_ru", "fuse/", "served/",
                         "over_ru.qm=empty" }),
            QString());
        QVERIFY(own(root + QStringLiteral("/fuse-source"), 0, 0755));
        QVERIFY(own(root + QStringLiteral("/fuse"), nobody, 0755));
        QVERIFY(own(root + QStringLiteral("/served"), 0, 0755));
        struct Unmount
        {
            QStringList points;
            ~Unmount()
            {
                for (const QString &point : points)
                    QProcess::execute(QStringLiteral("umount"), { point });
            }
        } unmount;
        // A first mount that fails (no FUSE in this kernel or container) leaves them out too.
        fuse = fuse
            && QProcess::execute(setpriv,
                   { QStringLiteral("--reuid=%1").arg(nobody),
                       QStringLiteral("--regid=%1").arg(nobody), QStringLiteral("--clear-groups"),
                       bindfs, QStringLiteral("--no-allow-other"),
                       root + QStringLiteral("/fuse-source"), root + QStringLiteral("/fuse") })
                == 0;
        if (fuse) {
            unmount.points.prepend(root + QStringLiteral("/fuse"));
            QCOMPARE(
                QProcess::execute(bindfs,
                    { QStringLiteral("-o"), QStringLiteral("allow_other"),
                        root + QStringLiteral("/fuse-source"), root + QStringLiteral("/served") }),
                0);
            unmount.points.prepend(root + QStringLiteral("/served"));
            QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                         { QStringLiteral("--bind"), root + QStringLiteral("/served/fuse_ru.qm"),
                             root + QStringLiteral("/over_ru.qm") }),
                0);
            unmount.points.prepend(root + QStringLiteral("/over_ru.qm"));
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CORVESSA_HELD_FILES"), root);
        child.setProcessEnvironment(environment);
        child.start(setpriv,
            { QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath() });
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines
            = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Root's own files in root's directories, a dependency of root's too; not a file of
        // another user's, one others may write, one with dependencies (its copy holds them
        // out), one reached through a link, one in a directory others may write, nor one that
        // a FUSE server shows as root's, in a directory it shows as root's or mounted over an
        // entry of root's, nor one of root's in a directory another user owns; the file found
        // past a candidate the child cannot read.
        QCOMPARE(lines.value(0),
            QStringLiteral("plural.qm root_ru.qm sticky/insticky_ru.qm unreadable/passed_ru.qm"));
        // What the mapped files say is read.
        QCOMPARE(lines.value(1), QStringLiteral("Открыть"));
        QCOMPARE(lines.value(2), QStringLiteral("0"));
        if (!fuse)
            QSKIP("every case but FUSE's ran: the FUSE cases need /dev/fuse, a kernel that "
                  "mounts FUSE here, and bindfs (Debian: bindfs)");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("CORVESSA_HELD_FILES"))
        return loadAndPrintMappings(qEnvironmentVariable("CORVESSA_HELD_FILES"));
    tst_HeldFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_heldfiles.moc"
