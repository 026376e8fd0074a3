// SPDX-License-Identifier: BSD-3-Clause
// Edges of a load where a planted fault once went unseen: a file's size at its bound, a
// dependency name's length at its bound, the order in which a file's dependencies answer, a
// file refused for its depth in one tree and sound in another, a resource skipped for the key,
// and the file descriptors a load leaves open.

#include "fixturefiles.h"
#include "testsupport.h"

#include <fileaccess_p.h>
#include <loadplan_p.h>
#include <qmcheck_p.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

QString reasonOf(const corvessa::LoadPlan &plan, const QString &name)
{
    for (const corvessa::PlannedFile &file : plan.files) {
        if (file.fileName == name)
            return file.verdict == corvessa::PlannedFile::Install ? QStringLiteral("installs")
                                                                  : file.refusal.text();
    }
    return QStringLiteral("not listed");
}

} // namespace

class tst_LoadEdges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At the bound the file is read, and refused for what it holds; one byte past it is refused
    // for its size before anything is read.
    void sizeOfAFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("bySize");
        QTest::newRow("at the bound") << corvessa::maxFileSize << false;
        QTest::newRow("one byte past") << corvessa::maxFileSize + 1 << true;
    }

    void sizeOfAFile()
    {
        QFETCH(qint64, size);
        QFETCH(bool, bySize);
        QTemporaryDir dir;
        QFile sparse(dir.filePath(QStringLiteral("big_ru.qm")));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        const QString reason = reasonOf(
            corvessa::planLoad(dir.path(), QStringLiteral("ru")), QStringLiteral("big_ru.qm"));
        QCOMPARE(reason.endsWith(
                     QStringLiteral("is larger than %1 MiB").arg(corvessa::maxFileSize >> 20)),
            bySize);
        QVERIFY(reason != QLatin1String("installs"));
    }

    // One call reads at most so many bytes, every distinct file once: the files that fit are
    // read (and refused here for what they hold), the first that does not is refused unread.
    void bytesOfOneCall()
    {
        QTemporaryDir dir;
        const int fit = int(corvessa::maxLoadBytes / corvessa::maxFileSize);
        for (int i = 0; i <= fit; ++i) {
            QFile sparse(
                dir.filePath(QStringLiteral("big%1_ru.qm").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(corvessa::maxFileSize));
        }
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), fit + 1);
        const QString passes = QStringLiteral("passes the %1 MiB that one load reads")
                                   .arg(corvessa::maxLoadBytes >> 20);
        int unread = 0;
        for (const corvessa::PlannedFile &file : plan.files) {
            QVERIFY(file.verdict == corvessa::PlannedFile::Refuse);
            unread += file.refusal.text().endsWith(passes) ? 1 : 0;
        }
        QCOMPARE(unread, 1);
    }

    // A name at the bound is resolved (and, with no such file, not found); one character more
    // is refused for its length.
    void lengthOfADependencyName_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("reason");
        const int most = corvessa::maxDependencyNameLength;
        QTest::newRow("at the bound") << most
                                      << QStringLiteral("dependency %1: no file to load for %1")
                                             .arg(QString(most, QLatin1Char('n')));
        QTest::newRow("one past") << most
                + 1 << QStringLiteral("dependency name of %1 characters").arg(most + 1);
    }

    void lengthOfADependencyName()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        QCOMPARE(
            fixturefiles::write(dir.path(),
                { QStringLiteral("top_ru.qm=catalogue>") + QString(length, QLatin1Char('n')) }),
            QString());
        QTEST(reasonOf(corvessa::planLoad(dir.path(), QStringLiteral("ru")),
                  QStringLiteral("top_ru.qm")),
            "reason");
    }

    // Qt asks a file's dependencies in the order they are named: where two translate one text,
    // the first answers, through the library as through Qt.
    void dependenciesAnswerInOrder_data()
    {
        QTest::addColumn<QString>("dependencies");
        QTest::addColumn<QString>("answer");
        QTest::newRow("one, two") << "one,two"
                                  << "app_ru";
        QTest::newRow("two, one") << "two,one"
                                  << "app_en";
    }

    void dependenciesAnswerInOrder()
    {
        QFETCH(QString, dependencies);
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(),
                     { QStringLiteral("one.qm=qm:app_ru"), QStringLiteral("two.qm=qm:app_en"),
                         QStringLiteral("top_ru.qm=catalogue>") + dependencies }),
            QString());
        QTranslator qt;
        QVERIFY(qt.load(QStringLiteral("top_ru.qm"), dir.path()));
        QTEST(qt.translate("Fixture", "whoami"), "answer");
        QCorvessa::self()->loadLanguage(QStringLiteral("ru"), dir.path());
        QTEST(whoAnswers(), "answer");
    }

    // Too deep below one file, and a few levels below another: refused in the first tree,
    // sound in the second, however the scan meets them.
    void depthIsOfTheTreeNotOfTheFile_data()
    {
        QTest::addColumn<QString>("deep");
        QTest::addColumn<QString>("shallow");
        QTest::newRow("deep first") << "a_ru.qm"
                                    << "b_ru.qm";
        QTest::newRow("shallow first") << "b_ru.qm"
                                       << "a_ru.qm";
    }

    void depthIsOfTheTreeNotOfTheFile()
    {
        QFETCH(QString, deep);
        QFETCH(QString, shallow);
        QTemporaryDir dir;
        // deep -> c1 -> ... -> c63 -> leaf: 65 catalogues; shallow -> c62 -> c63 -> leaf: 4.
        QStringList entries { QStringLiteral("leaf.qm=qm:plural_ru@1000000000") };
        const int chain = corvessa::maxCatalogues - 1;
        for (int i = 1; i <= chain; ++i) {
            entries << QStringLiteral("c%1.qm=catalogue>%2@1000000000")
                           .arg(i)
                           .arg(i == chain ? QStringLiteral("leaf")
                                           : QStringLiteral("c%1").arg(i + 1));
        }
        entries << deep + QStringLiteral("=catalogue>c1@1000000000")
                << shallow + QStringLiteral("=catalogue>c%1@1000000000").arg(chain - 1);
        QCOMPARE(fixturefiles::write(dir.path(), entries), QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(reasonOf(plan, deep).isEmpty(), false);
        QVERIFY2(reasonOf(plan, deep).contains(QLatin1String("catalogues in the dependency tree")),
            qPrintable(reasonOf(plan, deep)));
        QCOMPARE(reasonOf(plan, shallow), QStringLiteral("installs"));
    }

    // A file of the resources whose name lacks the key's suffix is skipped, never installed.
    void resourceSkippedForTheKey()
    {
        QVERIFY(registerFixture("worked"));
        const corvessa::LoadPlan plan
            = corvessa::planLoad(QStringLiteral(":/qm"), QStringLiteral("zh_CN"), true);
        QCOMPARE(reasonOf(plan, QStringLiteral("app_en.qm")),
            QStringLiteral("name does not contain zh_CN"));
        QCOMPARE(reasonOf(plan, QStringLiteral("app_zh_CN.qm")), QStringLiteral("installs"));
    }

    // A load leaves no descriptor open, of a file, of a directory or of a dependency, whatever
    // the process's limit on them.
    void noDescriptorLeftOpen()
    {
        QTemporaryDir dir;
        QCOMPARE(
            fixturefiles::write(dir.path(),
                { QStringLiteral("leaf.qm=qm:plural_ru"), QStringLiteral("a_ru.qm=catalogue>leaf"),
                    QStringLiteral("b_ru.qm=qm:plural_ru"), QStringLiteral("c_ru.qm=damaged"),
                    QStringLiteral("d_ru.qm=catalogue>") + dir.path() + QStringLiteral("/leaf"),
                    QStringLiteral("e_ru.qm=catalogue>nothere") }),
            QString());
        const int before = openDescriptors();
        for (int i = 0; i < 3; ++i) {
            QCorvessa::self()->loadLanguage(QStringLiteral("ru"), dir.path());
            corvessa::planLoad(dir.path(), QStringLiteral("ru"), true);
        }
        QCOMPARE(openDescriptors(), before);
    }
};

QTEST_GUILESS_MAIN(tst_LoadEdges)
#include "tst_loadedges.moc"
