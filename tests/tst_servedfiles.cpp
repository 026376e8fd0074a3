// SPDX-License-Identifier: BSD-3-Clause
// Catalogues on a FUSE mount whose server chooses what a file system reports: the inode
// number of each file, and how long its reads take. A file is known by its device and its
// inode together, so a served file that reports the inode number of a file elsewhere is still
// a file of its own; and a file whose reads are slow, as on a network, still loads, after the
// wait its server imposes.

#include "fixturefiles.h"
#include "testsupport.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

namespace {

// A mount of servedfs over a directory, taken down when it goes.
class Served
{
public:
    Served(const QString &source, const QString &point, const QStringList &rules)
        : m_point(point)
    {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral(SERVEDFS),
            QStringList { source } << rules << QStringLiteral("--") << point);
        m_mounted = server.waitForFinished() && server.exitStatus() == QProcess::NormalExit
            && server.exitCode() == 0;
    }
    ~Served()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("fusermount3"), { QStringLiteral("-u"), m_point });
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_point;
    bool m_mounted = false;
};

quint64 inodeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

QString greeting()
{
    return QCoreApplication::translate("Demo", "greeting");
}

QString opened()
{
    return QCoreApplication::translate("Files", "Open", "verb");
}

} // namespace

class tst_ServedFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_scratch { QStringLiteral("/tmp/corvessa-served-XXXXXX") };

    QString path(const char *name) const
    {
        return m_scratch.path() + QLatin1Char('/') + QLatin1String(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))
            || QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty())
            QSKIP("needs /dev/fuse and fusermount3 (Debian: fuse3)");
        QVERIFY(m_scratch.isValid());
    }

    // The served plural.qm reports the inode number of the local greeting.qm. A file known by
    // its inode alone would be taken for the other one, and the meta catalogue would hold one
    // file twice: one of the two texts would be lost.
    void aFileIsKnownByDeviceAndInode()
    {
        QCOMPARE(fixturefiles::write(m_scratch.path(),
                     { "local/", "local/greeting.qm=qm:app_ru", "source/",
                         "source/plural.qm=qm:plural_ru", "mount/" }),
            QString());
        QCOMPARE(fixturefiles::write(path("source"),
                     { QStringLiteral("meta_ru.qm=nothing>plural,") + path("local/greeting") }),
            QString());
        const quint64 inode = inodeOf(path("local/greeting.qm"));
        QVERIFY(inode != 0);
        Served served(path("source"), path("mount"),
            { QStringLiteral("--inode"), QStringLiteral("plural.qm=%1").arg(inode) });
        if (!served.mounted())
            QSKIP("FUSE does not mount here (a container without it, or a user it refuses)");
        QCOMPARE(inodeOf(path("mount/plural.qm")), inode);

        QCorvessa *lan = QCorvessa::self();
        lan->loadLanguage(QStringLiteral("ru"), path("mount"));
        QCOMPARE(opened(), QStringLiteral("Открыть"));
        QCOMPARE(greeting(), QStringLiteral("Привет"));
    }

    // A dependency by absolute name on a mount whose every read takes a while: the call waits
    // for it, as Qt does, and the file's texts are there when it returns.
    void aSlowFileIsWaitedFor()
    {
        QCOMPARE(fixturefiles::write(m_scratch.path(),
                     { "slow-source/", "slow-source/slow.qm=qm:app_pt", "slow/", "near/" }),
            QString());
        QCOMPARE(fixturefiles::write(
                     path("near"), { QStringLiteral("near_pt.qm=nothing>") + path("slow/slow") }),
            QString());
        Served served(path("slow-source"), path("slow"),
            { QStringLiteral("--stall"), QStringLiteral("slow.qm=300") });
        if (!served.mounted())
            QSKIP("FUSE does not mount here (a container without it, or a user it refuses)");

        QCorvessa *lan = QCorvessa::self();
        lan->loadLanguage(QStringLiteral("pt"), path("near"));
        QCOMPARE(greeting(), QStringLiteral("Olá"));
    }
};

QTEST_GUILESS_MAIN(tst_ServedFiles)

#include "tst_servedfiles.moc"
