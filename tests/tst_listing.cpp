// SPDX-License-Identifier: BSD-3-Clause
// The directory listing of the loading gives exactly QDir::Time's order: newest first by the
// local clock, names in QString order among equal times, whatever the time zone.

#include "fileaccess_p.h"
#include "fixturefiles.h"
#include "rccbytes.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QResource>
#include <QtCore/QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

QStringList qtOrder(const QString &path)
{
    return QDir(path).entryList(
        QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

// The listing of every file, as corvessa-demo and corvessa-check ask for it.
QStringList listing(const QString &path, const QString &suffix = QString(), bool everyFile = true)
{
    corvessa::CatalogueGraph graph;
    return corvessa::CatalogueReader(path, graph).list(suffix, everyFile);
}

void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    ::tzset();
}

} // namespace

class tst_Listing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setTimeZone("UTC"); }

    void sameOrderAsQDir_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("files"); // fixturefiles notation
        const qint64 t = 1790000000; // 2026-09-21
        const auto at = [](qint64 s, long ns = 0) {
            return QStringLiteral("@%1.%2").arg(s).arg(ns, 9, 10, QLatin1Char('0'));
        };
        QTest::newRow("far apart")
            << QByteArray("UTC")
            << QStringList { "a.qm=empty" + at(t), "b.qm=empty" + at(t - 86400 * 400),
                   "c.qm=empty" + at(t + 3) };
        QTest::newRow("equal times by name")
            << QByteArray("UTC")
            << QStringList { "b.qm=empty" + at(t), "a.qm=empty" + at(t), "C.qm=empty" + at(t),
                   "_x.qm=empty" + at(t) };
        QTest::newRow("milliseconds count, finer does not")
            << QByteArray("UTC")
            << QStringList { "a.qm=empty" + at(t, 1000000), "b.qm=empty" + at(t, 999999),
                   "c.qm=empty" + at(t, 1), "d.qm=empty" + at(t, 2000000) };
        QTest::newRow("mixed case and non-ASCII names")
            << QByteArray("UTC")
            << QStringList { "Z_ru.qm=empty" + at(t), "a_ru.qm=empty" + at(t),
                   "é_ru.qm=empty" + at(t), "Я_ru.QM=empty" + at(t), "ü.Qm=empty" + at(t - 1),
                   "日本.qm=empty" + at(t) };
        // New York sets its clocks back at 06:00 UTC on 2026-11-01: a.qm, an instant older
        // than b.qm, has the later local time, and QDir lists it first.
        QTest::newRow("the hour a clock goes back")
            << QByteArray("America/New_York")
            << QStringList { "a.qm=empty" + at(1793511000), "b.qm=empty" + at(1793513400) };
        QTest::newRow("local times of another zone")
            << QByteArray("Asia/Kolkata")
            << QStringList { "a.qm=empty" + at(t), "b.qm=empty" + at(t + 1, 500000000),
                   "c.qm=empty" + at(t + 1) };
        QTest::newRow("before 1970, left to QDir")
            << QByteArray("Europe/Berlin")
            << QStringList { "a.qm=empty" + at(-86400 * 365), "b.qm=empty" + at(t) };
        QTest::newRow("only files named *.qm, links followed")
            << QByteArray("UTC")
            << QStringList { "a.qm=empty" + at(t), "b.ts=empty" + at(t - 5),
                   ".hidden.qm=empty" + at(t), "dir.qm/", ".qm=empty" + at(t), "qm=empty" + at(t),
                   "a.qm~=empty" + at(t), "x.QM=empty" + at(t), "y.qM=empty" + at(t),
                   "link.qm->b.ts", "broken.qm->nowhere", "dirlink.qm->dir.qm", "fifo.qm|" };
    }

    void sameOrderAsQDir()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, files);
        setTimeZone(zone);
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(), files), QString());
        const QStringList expected = qtOrder(dir.path());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(listing(dir.path()), expected);
        // A load lists only the names that hold its suffix, without looking at the others,
        // in the order they have in the whole listing.
        for (const QString &suffix : { "ru", "QM", "a", "zz" }) {
            QStringList wanted;
            for (const QString &name : expected) {
                if (name.contains(suffix, Qt::CaseInsensitive))
                    wanted.append(name);
            }
            QCOMPARE(listing(dir.path(), suffix, false), wanted);
        }
    }

    // Many files over few distinct times, so that most comparisons meet a tie.
    void randomDirectories()
    {
        QRandomGenerator random(1222);
        static const char *const zones[] = { "UTC", "America/New_York", "Australia/Lord_Howe" };
        for (const char *zone : zones) {
            setTimeZone(zone);
            QTemporaryDir dir;
            for (int i = 0; i < 300; ++i) {
                QString name;
                for (int c = 1 + random.bounded(3); c > 0; --c)
                    name += QChar(
                        ushort(QStringLiteral("aAbB_zZé1").at(random.bounded(9)).unicode()));
                name += QStringLiteral("%1.qm").arg(i);
                QCOMPARE(fixturefiles::write(dir.path(),
                             { name
                                 + QStringLiteral("=empty@%1.%2")
                                       .arg(1793511000 + random.bounded(4) * 1200)
                                       .arg(random.bounded(3) * 4) }),
                    QString());
            }
            QCOMPARE(listing(dir.path()), qtOrder(dir.path()));
        }
    }

    // A name of bytes that are no UTF-8 does not survive a conversion to text and back.
    void nameThatIsNoText()
    {
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(), { "a.qm=empty@1790000000" }), QString());
        const QByteArray raw = QFile::encodeName(dir.path()) + "/\xff\xfe.qm";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(listing(dir.path()), qtOrder(dir.path()));
    }

    // The directory a load names is QDir's absolute path of what the host gave, whether the
    // path is taken as it stands or cleaned.
    void absoluteDirectoryAsQDir_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : { "/", "//", "/usr/share", "/usr/share/", "/usr/share//",
                 "/usr//share", "/usr/./share", "/usr/share/.", "/usr/share/..", "/usr/../share",
                 "/usr/.hidden", "/usr/..hidden", "/usr/...", "/usr/.../.", "/usr/..../..",
                 "/a.b/c.", "/./", "/..", "/.", ":/qm", ":/qm/", ":/qm/../qm", "relative",
                 "relative/../x", "./x", "", "/tmp/link/../real", "/ü/日本/" })
            QTest::newRow(path) << QString::fromUtf8(path);
    }

    void absoluteDirectoryAsQDir()
    {
        QFETCH(QString, path);
        QDir dir;
        dir.setPath(path);
        QCOMPARE(corvessa::absoluteDirectory(path), dir.absolutePath());
    }

    void resourceFolderInNameOrder()
    {
        QVERIFY(registerFixture("keys"));
        const QStringList expected = qtOrder(QStringLiteral(":/qm"));
        QVERIFY(expected.size() > 5);
        QCOMPARE(listing(QStringLiteral(":/qm")), expected);
    }

    // A folder of the resources lists as QDir lists it, whatever its names: letter case,
    // digits, accents, a folder and a hidden name that end in .qm, and names QDir leaves out.
    void resourceFolderAsQDir()
    {
        static QByteArray kept;
        QRandomGenerator random(1222);
        rccbytes::Collection collection;
        QStringList names { QStringLiteral(".hidden.qm"), QStringLiteral("folder.qm/inner.qm"),
            QStringLiteral("x.qm.qm"), QStringLiteral("notes.txt"), QStringLiteral("UPPER.QM"),
            QStringLiteral("qm") };
        for (int i = 0; i < 200; ++i) {
            QString name;
            for (int c = 1 + random.bounded(3); c > 0; --c)
                name += QStringLiteral("aAbB_zZé1.").at(random.bounded(10));
            names.append(name + QStringLiteral("%1.qm").arg(i));
        }
        for (const QString &name : names)
            collection.addFile(QStringLiteral("listing-random/") + name, QByteArray("x"));
        kept = collection.bytes();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(kept.constData())));
        const QStringList expected = qtOrder(QStringLiteral(":/listing-random"));
        QVERIFY(expected.size() > 200);
        QCOMPARE(listing(QStringLiteral(":/listing-random")), expected);
    }

    // A collection that stores times (rcc's formats 2 and 3) lists newest first, as QDir does.
    void resourceFolderWithTimes()
    {
        static QByteArray kept;
        rccbytes::Collection collection;
        const qint64 at = qint64(1793511000) * 1000;
        collection.addFile(QStringLiteral("listing-timed/a_ru.qm"), "x", at);
        collection.addFile(QStringLiteral("listing-timed/b_ru.qm"), "x", at + 60000);
        collection.addFile(QStringLiteral("listing-timed/c_ru.qm"), "x", at + 30000);
        kept = collection.bytes();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(kept.constData())));
        const QStringList expected = qtOrder(QStringLiteral(":/listing-timed"));
        QCOMPARE(expected,
            QStringList({ QStringLiteral("b_ru.qm"), QStringLiteral("c_ru.qm"),
                QStringLiteral("a_ru.qm") }));
        QCOMPARE(listing(QStringLiteral(":/listing-timed")), expected);
    }
};

QTEST_GUILESS_MAIN(tst_Listing)
#include "tst_listing.moc"
