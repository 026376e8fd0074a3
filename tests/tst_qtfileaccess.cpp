// SPDX-License-Identifier: BSD-3-Clause
// The loads of the engine that systems without the Unix calls build, which reads every file
// through QFile: the same verdicts, the same bounds, each file read once whatever name leads
// to it, and translators that answer from the checked bytes.

#include "fixturefiles.h"
#include "qmbytes.h"
#include "testsupport.h"

#include <fileaccess_p.h>
#include <loadplan_p.h>
#include <treetranslator_p.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

class tst_QtFileAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected"); // name: verdict or reason, in scan order
        QTest::newRow("a sound file") << QStringList { "app_ru.qm=qm:plural_ru@1000" }
                                      << QStringList { "app_ru.qm: install" };
        QTest::newRow("a damaged file")
            << QStringList { "app_ru.qm=damaged@1000" }
            << QStringList { "app_ru.qm: block runs past the end of the file at byte 29" };
        QTest::newRow("a tree, and a missing dependency")
            << QStringList { "leaf.qm=qm:plural_ru@1000", "tree_ru.qm=catalogue>leaf@2000",
                   "lost_ru.qm=catalogue>nowhere@1000" }
            << QStringList { "tree_ru.qm: install", "leaf.qm: name does not contain ru",
                   "lost_ru.qm: dependency nowhere: no file to load for nowhere" };
        QTest::newRow("newest first, names in order among equal times, the rest skipped")
            << QStringList { "b_ru.qm=catalogue@1000", "a_ru.qm=catalogue@1000",
                   "c_ru.qm=catalogue@3000", "c_de.qm=catalogue@4000" }
            << QStringList { "c_de.qm: name does not contain ru", "c_ru.qm: install",
                   "a_ru.qm: install", "b_ru.qm: install" };
    }

    void verdicts()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(), files), QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"), true);
        QStringList verdicts;
        for (const corvessa::PlannedFile &file : plan.files) {
            verdicts << file.fileName + QStringLiteral(": ")
                    + (file.verdict == corvessa::PlannedFile::Install ? QStringLiteral("install")
                                                                      : file.refusal.text());
        }
        QCOMPARE(verdicts, expected);
    }

    // A file larger than the cap is refused before it is read, as on every system.
    void theFileCapHolds()
    {
        QTemporaryDir dir;
        QFile big(dir.filePath(QStringLiteral("big_ru.qm")));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(corvessa::maxFileSize + 1));
        big.close();
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 1);
        QCOMPARE(plan.files.first().refusal.text(),
            QStringLiteral("%1 is larger than 16 MiB").arg(big.fileName()));
    }

    // A file named twice, through a link, is read and held once; the tree's translator answers
    // from its leaf's checked bytes.
    void oneFileOnceAndTranslatorsThatAnswer()
    {
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(),
                     { "leaf_ru.qm=qm:plural_ru@1000", "link_ru.qm->leaf_ru.qm",
                         "tree_ru.qm=catalogue>leaf_ru@2000" }),
            QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 3);
        qint64 held = 0;
        for (const corvessa::PlannedFile &file : plan.files) {
            QCOMPARE(file.verdict, corvessa::PlannedFile::Install);
            held += file.charge.heldBytes;
        }
        QCOMPARE(held,
            readAll(dir.filePath(QStringLiteral("leaf_ru.qm"))).size()
                + readAll(dir.filePath(QStringLiteral("tree_ru.qm"))).size());
        corvessa::PlanTranslators translators(plan);
        const std::unique_ptr<QTranslator> tree(translators.make(0));
        QVERIFY(tree);
        QCOMPARE(tree->translate("Files", "Open", "verb"), QStringLiteral("Открыть"));
    }
};

QTEST_GUILESS_MAIN(tst_QtFileAccess)
#include "tst_qtfileaccess.moc"
