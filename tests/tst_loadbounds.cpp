// SPDX-License-Identifier: BSD-3-Clause
// The bounds a load is held to, at their edges: the translators one call makes (a file without
// dependencies counts, a dependency shared by many files counts once), the hash entries a
// lookup may walk in one catalogue, and the process's bounds on the bytes its translators hold
// and on what every lookup costs, which grow over calls since translators stay installed.

#include "fixturefiles.h"
#include "qmbytes.h"
#include "qmchecks.h"
#include "rccbytes.h"
#include "testsupport.h"

#include <fileaccess_p.h>
#include <loadplan_p.h>
#include <qmcheck_p.h>
#include <treetranslator_p.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QResource>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <unistd.h>

#include <memory>
#include <vector>

using namespace qmbytes;

namespace {

struct Verdicts
{
    int installed = 0;
    QStringList reasons; // of the files refused
    QList<corvessa::Refusal::Kind> kinds; // of the same
};

Verdicts verdictsOf(const corvessa::LoadPlan &plan)
{
    Verdicts verdicts;
    for (const corvessa::PlannedFile &file : plan.files) {
        if (file.verdict == corvessa::PlannedFile::Install)
            ++verdicts.installed;
        else if (file.verdict == corvessa::PlannedFile::Refuse) {
            verdicts.reasons.append(file.refusal.text());
            verdicts.kinds.append(file.refusal.kind());
        }
    }
    return verdicts;
}

// The payload of a Dependencies block naming two catalogues, "one" and "two".
QByteArray twoNames()
{
    QByteArray names;
    for (const QString &name : { QStringLiteral("one"), QStringLiteral("two") })
        names += u32(quint32(name.size() * 2)) + utf16(name);
    return names;
}

// What a lookup may ask of registerTree()'s catalogue: itself (dependencies alone) and its two
// hashed catalogues.
constexpr qint64 treeWork = 1 + 2 * corvessa::catalogueLookupWork;

// Registers, for the life of the process, a folder of the resources holding each of roots, a
// catalogue that depends on "one" and "two" beside it (hashed catalogues), and the files of
// more.
void registerTree(const QString &folder, const QStringList &roots,
    const QList<QPair<QString, QByteArray>> &more = {})
{
    static std::vector<QByteArray> kept;
    static QSet<QString> registered;
    if (registered.contains(folder))
        return;
    registered.insert(folder);
    rccbytes::Collection collection;
    for (const QString &root : roots)
        collection.addFile(folder + QLatin1Char('/') + root, file({ block(0x96, twoNames()) }));
    collection.addFile(folder + QStringLiteral("/one.qm"), hashRun(1));
    collection.addFile(folder + QStringLiteral("/two.qm"), hashRun(2));
    for (const auto &extra : more)
        collection.addFile(folder + QLatin1Char('/') + extra.first, extra.second);
    kept.push_back(collection.bytes());
    QResource::registerResource(reinterpret_cast<const uchar *>(kept.back().constData()));
}

} // namespace

class tst_LoadBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translatorsOfOneCall_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("shared"); // each file depends on one leaf
        QTest::addColumn<int>("installed");
        const int cap = corvessa::maxLoadTranslators;
        QTest::newRow("files without dependencies, at the cap") << cap << false << cap;
        QTest::newRow("files without dependencies, one past") << cap + 1 << false << cap;
        QTest::newRow("a shared dependency counts once: at the cap") << cap - 1 << true << cap - 1;
        QTest::newRow("a shared dependency counts once: one past") << cap << true << cap - 1;
    }

    void translatorsOfOneCall()
    {
        QFETCH(int, files);
        QFETCH(bool, shared);
        QFETCH(int, installed);
        QTemporaryDir dir;
        QStringList entries;
        // Catalogues without messages, which cost lookups next to nothing: the cap on
        // translators, not the process's bound on lookup work, stops the load.
        if (shared)
            entries << QStringLiteral("leaf.qm=nothing");
        for (int i = 0; i < files; ++i) {
            entries << (shared ? QStringLiteral("f%1_ru.qm=nothing>leaf").arg(i)
                               : QStringLiteral("f%1_ru.qm=nothing").arg(i));
        }
        QCOMPARE(fixturefiles::write(dir.path(), entries), QString());
        const Verdicts verdicts = verdictsOf(corvessa::planLoad(dir.path(), QStringLiteral("ru")));
        QCOMPARE(verdicts.installed, installed);
        QCOMPARE(verdicts.reasons.size(), files - installed);
        QCOMPARE(verdicts.kinds.count(corvessa::Refusal::Bound), files - installed);
        for (const QString &reason : verdicts.reasons) {
            QCOMPARE(reason,
                QStringLiteral("passes the %1 translators that one load makes")
                    .arg(corvessa::maxLoadTranslators));
        }
    }

    // Once a call has made all its translators, the files after are refused unread: a file
    // that would be refused for its bytes, read, is refused for the cap instead.
    void filesPastTheCapAreNotRead()
    {
        QTemporaryDir dir;
        // Written first, so the oldest, and last in name order: the scan's last file. It is no
        // catalogue at all.
        QStringList entries { QStringLiteral("z_ru.qm=empty") };
        for (int i = 0; i < corvessa::maxLoadTranslators; ++i)
            entries << QStringLiteral("f%1_ru.qm=nothing").arg(i, 4, 10, QLatin1Char('0'));
        QCOMPARE(fixturefiles::write(dir.path(), entries), QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.last().fileName, QStringLiteral("z_ru.qm"));
        QCOMPARE(plan.files.last().refusal.kind(), corvessa::Refusal::Bound);
        QCOMPARE(plan.files.last().refusal.text(),
            QStringLiteral("passes the %1 translators that one load makes")
                .arg(corvessa::maxLoadTranslators));
        QCOMPARE(plan.catalogues.size(), corvessa::maxLoadTranslators);
    }

    // A directory that lists more catalogues of the language than any real one is refused
    // whole, and none of them is read.
    void aCrowdedDirectoryIsRefusedWhole()
    {
        QTemporaryDir dir;
        for (int i = 0; i <= corvessa::maxListedCatalogues; ++i) {
            QFile file(dir.filePath(QStringLiteral("f%1_ru.qm").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(writeFile(dir.filePath(QStringLiteral("other_en.qm")), minimal()));
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), corvessa::maxListedCatalogues + 1);
        for (const corvessa::PlannedFile &file : plan.files) {
            QCOMPARE(file.refusal.kind(), corvessa::Refusal::Bound);
            QCOMPARE(file.refusal.text(),
                QStringLiteral("its directory lists more than %1 catalogues of the language")
                    .arg(corvessa::maxListedCatalogues));
        }
        QCOMPARE(plan.catalogues.size(), 0);
        // Only the language's catalogues count: another language of the directory loads.
        const corvessa::LoadPlan fewer = corvessa::planLoad(dir.path(), QStringLiteral("en"));
        QCOMPARE(fewer.files.size(), 1);
        QCOMPARE(fewer.files.first().refusal, corvessa::Refusal());
    }

    void hashEntriesOfOneHash_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<corvessa::Refusal>("problem");
        const auto tooLarge = [](int run) {
            return corvessa::Refusal(corvessa::Refusal::TooLarge,
                QStringLiteral("%1 hash entries share one hash, more than the %2 a lookup may walk")
                    .arg(run)
                    .arg(corvessa::maxHashRun));
        };
        QTest::newRow("at the bound") << corvessa::maxHashRun << corvessa::Refusal();
        QTest::newRow("one past") << corvessa::maxHashRun + 1 << tooLarge(corvessa::maxHashRun + 1);
        QTest::newRow("a flood of 700,000") << 700000 << tooLarge(700000);
    }

    void hashEntriesOfOneHash()
    {
        QFETCH(int, run);
        const QByteArray bytes = hashRun(run);
        QStringList dependencies;
        quint32 longest = 0;
        QTEST(corvessa::checkTranslationData(reinterpret_cast<const uchar *>(bytes.constData()),
                  bytes.size(), &dependencies, &longest),
            "problem");
        QCOMPARE(longest, quint32(run));
    }

    // A dependency's name is cut at '_' and '.' as Qt cuts it, so many times at most, and the
    // candidates one load looks for in vain are bounded too.
    void cutsOfADependencyName_data()
    {
        QTest::addColumn<int>("cuts");
        QTest::addColumn<corvessa::Refusal>("reason");
        const int most = corvessa::maxNameCuts;
        QTest::newRow("at the bound") << most << corvessa::Refusal();
        QTest::newRow("one past")
            << most + 1
            << corvessa::Refusal(corvessa::Refusal::Missing,
                   QStringLiteral(
                       "dependency %1: no file to load for %1 within %2 cuts of its name")
                       .arg(QStringLiteral("leaf")
                           + QString(QStringLiteral("_x")).repeated(most + 1))
                       .arg(most));
    }

    void cutsOfADependencyName()
    {
        QFETCH(int, cuts);
        QFETCH(corvessa::Refusal, reason);
        QTemporaryDir dir;
        const QString name = QStringLiteral("leaf") + QString(QStringLiteral("_x")).repeated(cuts);
        QCOMPARE(fixturefiles::write(dir.path(),
                     { QStringLiteral("leaf.qm=qm:plural_ru"),
                         QStringLiteral("top_ru.qm=catalogue>") + name }),
            QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 1);
        QCOMPARE(plan.files.first().refusal, reason);
    }

    void failedCandidatesOfOneLoad()
    {
        QTemporaryDir dir;
        // Each name is cut 16 times before it finds leaf.qm: 32 candidates in vain each, and a
        // load looks for no candidate once it has looked for the last it may in vain.
        QStringList entries { QStringLiteral("leaf.qm=qm:plural_ru") };
        const int files = 200;
        for (int i = 0; i < files; ++i) {
            entries << QStringLiteral("t%1_ru.qm=catalogue>leaf").arg(i, 3, 10, QLatin1Char('0'))
                    + QStringLiteral("_%1").arg(i) + QString(QStringLiteral("_x")).repeated(15);
        }
        QCOMPARE(fixturefiles::write(dir.path(), entries), QString());
        const Verdicts verdicts = verdictsOf(corvessa::planLoad(dir.path(), QStringLiteral("ru")));
        const int fit = (corvessa::maxFailedCandidates - 1) / 32;
        QCOMPARE(verdicts.installed, fit);
        QCOMPARE(verdicts.reasons.size(), files - fit);
        QVERIFY2(verdicts.reasons.last().endsWith(
                     QStringLiteral("passes the %1 candidates that one load looks for in vain")
                         .arg(corvessa::maxFailedCandidates)),
            qPrintable(verdicts.reasons.last()));
    }

    // A dependency in the resources is held to the same cap on a file's size as one on disk.
    void resourcesHeldToTheFileCap_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("at the cap") << int(corvessa::maxFileSize) << "";
        QTest::newRow("one past")
            << int(corvessa::maxFileSize) + 1
            << QStringLiteral(
                   "dependency :/bounds/%1/leaf: :/bounds/%1/leaf.qm is larger than 16 MiB");
    }

    void resourcesHeldToTheFileCap()
    {
        QFETCH(int, size);
        QFETCH(QString, reason);
        // A sound catalogue padded with a block of a tag Qt does not know, to size bytes.
        QByteArray leaf = minimal();
        leaf += block(0x01, QByteArray(size - leaf.size() - 5, '\0'));
        QCOMPARE(leaf.size(), size);
        static std::vector<QByteArray> kept; // registered for the life of the process
        rccbytes::Collection collection;
        collection.addFile(QStringLiteral("bounds/%1/leaf.qm").arg(size), leaf);
        kept.push_back(collection.bytes());
        QVERIFY(
            QResource::registerResource(reinterpret_cast<const uchar *>(kept.back().constData())));
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(),
                     { QStringLiteral("app_ru.qm=catalogue>:/bounds/%1/leaf").arg(size) }),
            QString());
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 1);
        QCOMPARE(plan.files.first().refusal.text(), reason.arg(size));
        QCOMPARE(plan.files.first().refusal.kind(),
            reason.isEmpty() ? corvessa::Refusal::None : corvessa::Refusal::TooLarge);
    }

    // The process's bounds, with a ledger that earlier loads have filled.
    void boundsOfTheProcess_data()
    {
        QTest::addColumn<qint64>("heldBytes");
        QTest::addColumn<qint64>("lookupWork");
        QTest::addColumn<QString>("reason");
        const qint64 size = hashRun(3).size();
        const QString bytes
            = QStringLiteral("passes the %1 MiB that the library's translators hold in one process")
                  .arg(corvessa::maxHeldBytes >> 20);
        const QString work = QStringLiteral(
            "passes the %1 catalogues and hash entries that every lookup of a process may ask")
                                 .arg(corvessa::maxLookupWork);
        // A catalogue with 3 entries of one hash costs a hashed catalogue and 3 on every lookup.
        const qint64 cost = corvessa::catalogueLookupWork + 3;
        QTest::newRow("bytes: at the bound") << corvessa::maxHeldBytes - size << qint64(0) << "";
        QTest::newRow("bytes: one past") << corvessa::maxHeldBytes - size + 1 << qint64(0) << bytes;
        QTest::newRow("work: at the bound") << qint64(0) << corvessa::maxLookupWork - cost << "";
        QTest::newRow("work: one past") << qint64(0) << corvessa::maxLookupWork - cost + 1 << work;
    }

    void boundsOfTheProcess()
    {
        QFETCH(qint64, heldBytes);
        QFETCH(qint64, lookupWork);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("app_ru.qm")), hashRun(3)));
        const corvessa::ProcessLedger ledger { heldBytes, lookupWork };
        const corvessa::LoadPlan plan
            = corvessa::planLoad(dir.path(), QStringLiteral("ru"), false, &ledger);
        QCOMPARE(plan.files.size(), 1);
        QCOMPARE(plan.files.first().refusal.text(), reason);
        // What a file's translator will charge the ledger; a refused file charges nothing.
        QCOMPARE(plan.files.first().charge.heldBytes, reason.isEmpty() ? hashRun(3).size() : 0);
        QCOMPARE(plan.files.first().charge.lookupWork,
            reason.isEmpty() ? corvessa::catalogueLookupWork + 3 : 0);
        QCOMPARE(ledger.heldBytes, heldBytes);
    }

    // loadLanguage()'s translators of the resources, which load from the host's binary, count
    // in the process's bounds as those of disk do: a catalogue of dependencies alone weighs 1,
    // and each hashed catalogue below it one hashed catalogue, and one past the bound is
    // refused. Without a ledger (loadAllLanguage(), once) nothing is refused.
    void resourcesCountInTheProcessBounds_data()
    {
        QTest::addColumn<qint64>("lookupWork");
        QTest::addColumn<bool>("withLedger");
        QTest::addColumn<QString>("reason");
        const QString work = QStringLiteral(
            "passes the %1 catalogues and hash entries that every lookup of a process may ask")
                                 .arg(corvessa::maxLookupWork);
        QTest::newRow("at the bound") << corvessa::maxLookupWork - treeWork << true << "";
        QTest::newRow("one past") << corvessa::maxLookupWork - treeWork + 1 << true << work;
        QTest::newRow("no ledger") << corvessa::maxLookupWork << false << "";
    }

    void resourcesCountInTheProcessBounds()
    {
        QFETCH(qint64, lookupWork);
        QFETCH(bool, withLedger);
        QFETCH(QString, reason);
        registerTree(QStringLiteral("resource-bounds"), { QStringLiteral("tree_ru.qm") });
        const corvessa::ProcessLedger ledger { 0, lookupWork };
        const corvessa::LoadPlan plan = corvessa::planLoad(QStringLiteral(":/resource-bounds"),
            QStringLiteral("ru"), false, withLedger ? &ledger : nullptr);
        QCOMPARE(plan.files.size(), 1);
        QCOMPARE(plan.files.first().refusal.text(), reason);
        QCOMPARE(plan.files.first().refusal.kind(),
            reason.isEmpty() ? corvessa::Refusal::None : corvessa::Refusal::Bound);
        QCOMPARE(plan.files.first().verdict == corvessa::PlannedFile::Install, reason.isEmpty());
        QCOMPARE(
            plan.files.first().charge.lookupWork, withLedger && reason.isEmpty() ? treeWork : 0);
    }

    // Each file of the resources loads as it is listed, from its own data: x_ru.qm is not taken
    // for x_ru.qm.qm, which load("x_ru.qm") would read, and each is charged for itself.
    void resourcesLoadAsListed()
    {
        registerTree(QStringLiteral("resource-double"), { QStringLiteral("x_ru.qm.qm") },
            { { QStringLiteral("x_ru.qm"), minimal() } });
        const corvessa::ProcessLedger ledger;
        const corvessa::LoadPlan plan = corvessa::planLoad(
            QStringLiteral(":/resource-double"), QStringLiteral("ru"), false, &ledger);
        QCOMPARE(plan.files.size(), 2);
        QMap<QString, qint64> charges;
        for (const corvessa::PlannedFile &planned : plan.files)
            charges.insert(planned.fileName, planned.charge.lookupWork);
        const QMap<QString, qint64> expected { { QStringLiteral("x_ru.qm"),
                                                   corvessa::catalogueLookupWork },
            { QStringLiteral("x_ru.qm.qm"), treeWork } };
        QCOMPARE(charges, expected);
        corvessa::PlanTranslators translators(plan);
        for (int i = 0; i < plan.files.size(); ++i) {
            const std::unique_ptr<QTranslator> made(translators.make(i));
            QVERIFY(made);
            // minimal() answers C/x; the tree's two leaves answer Files/Open.
            const bool tree = plan.files.at(i).fileName.endsWith(QLatin1String(".qm.qm"));
            QCOMPARE(made->translate("C", "x"), tree ? QString() : QStringLiteral("X"));
            QCOMPARE(made->translate("Files", "Open").isNull(), !tree);
        }
    }

    // A file of the resources is one file whatever the name that leads to it: listed, and
    // named by another file's dependency through "..", it is read once.
    void resourceFileReadOnceWhateverItsName()
    {
        static QByteArray kept;
        const QString name = QStringLiteral("../resource-names/a_ru");
        rccbytes::Collection collection;
        collection.addFile(QStringLiteral("resource-names/a_ru.qm"), minimal());
        collection.addFile(QStringLiteral("resource-names/b_ru.qm"),
            file({ block(0x96, u32(quint32(name.size() * 2)) + utf16(name)) }));
        kept = collection.bytes();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(kept.constData())));
        const corvessa::LoadPlan plan
            = corvessa::planLoad(QStringLiteral(":/resource-names"), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 2);
        QCOMPARE(plan.catalogues.size(), 2);
    }

    // A catalogue of the resources that depends on a file on disk: that file is read and checked
    // as every file on disk is, and a damaged one, which Qt would load and read past its end at
    // lookup, refuses the catalogue.
    void resourceTreesCheckTheirFilesOnDisk()
    {
        QTemporaryDir dir;
        const QByteArray pastTheEnd = file({ block(0x42, hashes({ { elfHash("x"), 4096 } })),
            block(0x69, message("C", "x", QStringLiteral("X"))) });
        QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.qm")), pastTheEnd));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("good.qm")), minimal()));
        const auto dependingOn = [&dir](const QString &name) {
            const QString path = dir.filePath(name);
            return file({ block(0x96, u32(quint32(path.size() * 2)) + utf16(path)) });
        };
        static QByteArray kept;
        rccbytes::Collection collection;
        collection.addFile(QStringLiteral("resource-disk/bad_ru.qm"), dependingOn("bad"));
        collection.addFile(QStringLiteral("resource-disk/good_ru.qm"), dependingOn("good"));
        kept = collection.bytes();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(kept.constData())));
        const corvessa::LoadPlan plan
            = corvessa::planLoad(QStringLiteral(":/resource-disk"), QStringLiteral("ru"));
        QCOMPARE(plan.files.size(), 2);
        for (const corvessa::PlannedFile &planned : plan.files) {
            const bool bad = planned.fileName.startsWith(QLatin1String("bad"));
            QCOMPARE(
                planned.refusal.kind(), bad ? corvessa::Refusal::Damaged : corvessa::Refusal::None);
        }
        corvessa::PlanTranslators translators(plan);
        for (int i = 0; i < plan.files.size(); ++i) {
            const std::unique_ptr<QTranslator> made(translators.make(i));
            QCOMPARE(bool(made), plan.files.at(i).verdict == corvessa::PlannedFile::Install);
            if (made)
                QCOMPARE(made->translate("C", "x"), QStringLiteral("X"));
        }
    }

    // Translators read the resources in place, as Qt's do, and keep them registered: a host that
    // unregisters a collection of a file, which Qt then unmaps, while they live, loses nothing.
    void translatorsKeepTheirResourcesRegistered()
    {
        QTemporaryDir dir;
        rccbytes::Collection collection;
        collection.addFile(
            QStringLiteral("resource-unregistered/tree_ru.qm"), file({ block(0x96, twoNames()) }));
        collection.addFile(QStringLiteral("resource-unregistered/one.qm"), hashRun(1));
        collection.addFile(QStringLiteral("resource-unregistered/two.qm"), minimal());
        collection.addFile(QStringLiteral("resource-unregistered/x_ru.qm"), minimal());
        const QString rcc = dir.filePath(QStringLiteral("collection.rcc"));
        QVERIFY(writeFile(rcc, collection.bytes()));
        QVERIFY(QResource::registerResource(rcc));
        std::vector<std::unique_ptr<QTranslator>> made;
        {
            const corvessa::LoadPlan plan = corvessa::planLoad(
                QStringLiteral(":/resource-unregistered"), QStringLiteral("ru"));
            QCOMPARE(plan.files.size(), 2);
            corvessa::PlanTranslators translators(plan);
            for (int i = 0; i < plan.files.size(); ++i) {
                made.emplace_back(translators.make(i));
                QVERIFY(made.back());
            }
        }
        // Qt unmaps the file once no QResource refers to it; until then it says false.
        QResource::unregisterResource(rcc);
        QVERIFY(!QFileInfo::exists(QStringLiteral(":/resource-unregistered/x_ru.qm")));
        // Both answer C/x (the tree from "two"); the tree answers Files/Open too ("one").
        for (const std::unique_ptr<QTranslator> &translator : made) {
            QCOMPARE(translator->translate("C", "x"), QStringLiteral("X"));
            QCOMPARE(translator->translate("Files", "Open").isNull(),
                !translator->objectName().endsWith(QLatin1String("tree_ru.qm")));
        }
    }

    // A translator of the resources charges the ledger while it lives, as one of disk does.
    void resourceTranslatorsCharge()
    {
        corvessa::ProcessLedger &ledger = corvessa::processLedger();
        const corvessa::ProcessLedger before = ledger;
        const corvessa::LoadPlan plan
            = corvessa::planLoad(QStringLiteral(":/qm"), QStringLiteral("zh_CN"), false, &ledger);
        QVERIFY(!plan.files.isEmpty());
        corvessa::PlanTranslators translators(plan);
        std::vector<std::unique_ptr<QTranslator>> made;
        for (int i = 0; i < plan.files.size(); ++i) {
            made.emplace_back(translators.make(i));
            QVERIFY(made.back());
        }
        QCOMPARE(ledger.lookupWork,
            before.lookupWork + corvessa::catalogueLookupWork * plan.files.size());
        made.clear();
        QCOMPARE(ledger.lookupWork, before.lookupWork);
    }

    // The files of one call count together against what the process holds: with room for one
    // and a half, the first is taken and the second refused.
    void filesOfOneCallCountTogether()
    {
        QTemporaryDir dir;
        const QByteArray bytes = hashRun(3);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a_ru.qm")), bytes));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b_ru.qm")), bytes + block(0x01, "x")));
        const corvessa::ProcessLedger ledger { corvessa::maxHeldBytes - bytes.size() * 3 / 2, 0 };
        const Verdicts verdicts
            = verdictsOf(corvessa::planLoad(dir.path(), QStringLiteral("ru"), false, &ledger));
        QCOMPARE(verdicts.installed, 1);
        QCOMPARE(verdicts.kinds, QList<corvessa::Refusal::Kind> { corvessa::Refusal::Bound });
        QCOMPARE(verdicts.reasons,
            QStringList(QStringLiteral(
                "passes the %1 MiB that the library's translators hold in one process")
                            .arg(corvessa::maxHeldBytes >> 20)));
    }

    // A translator charges the process's ledger while it lives, and takes its charge back when
    // it goes.
    void translatorsChargeWhileTheyLive()
    {
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(),
                     { QStringLiteral("leaf.qm=qm:plural_ru"),
                         QStringLiteral("tree_ru.qm=catalogue>leaf"),
                         QStringLiteral("alone_ru.qm=qm:plural_ru") }),
            QString());
        corvessa::ProcessLedger &ledger = corvessa::processLedger();
        const corvessa::ProcessLedger before = ledger;
        const corvessa::LoadPlan plan
            = corvessa::planLoad(dir.path(), QStringLiteral("ru"), false, &ledger);
        QCOMPARE(ledger.lookupWork, before.lookupWork); // planning charges nothing
        corvessa::PlanTranslators translators(plan);
        std::vector<std::unique_ptr<QTranslator>> made;
        qint64 bytes = 0, work = 0;
        for (int i = 0; i < plan.files.size(); ++i) {
            made.emplace_back(translators.make(i));
            QVERIFY(made.back());
            bytes += plan.files.at(i).charge.heldBytes;
            work += plan.files.at(i).charge.lookupWork;
        }
        QVERIFY(work >= 3 * corvessa::catalogueLookupWork);
        QCOMPARE(ledger.heldBytes, before.heldBytes + bytes);
        QCOMPARE(ledger.lookupWork, before.lookupWork + work);
        made.clear();
        QCOMPARE(ledger.heldBytes, before.heldBytes);
        QCOMPARE(ledger.lookupWork, before.lookupWork);
    }

    // One file reached under several names (listed, named as a dependency, through a hard link)
    // is read and held once for the whole load: the plan charges its bytes once.
    void oneFileUnderManyNamesIsHeldOnce()
    {
        QTemporaryDir dir;
        QCOMPARE(fixturefiles::write(dir.path(),
                     { QStringLiteral("leaf_ru.qm=qm:plural_ru"),
                         QStringLiteral("tree_ru.qm=catalogue>leaf_ru"),
                         QStringLiteral("other_ru.qm=catalogue>linked_ru") }),
            QString());
        QCOMPARE(::link(QFile::encodeName(dir.filePath("leaf_ru.qm")).constData(),
                     QFile::encodeName(dir.filePath("linked_ru.qm")).constData()),
            0);
        qint64 onDisk = 0;
        for (const char *name : { "leaf_ru.qm", "tree_ru.qm", "other_ru.qm" })
            onDisk += QFileInfo(dir.filePath(QLatin1String(name))).size();
        const corvessa::LoadPlan plan = corvessa::planLoad(dir.path(), QStringLiteral("ru"));
        QCOMPARE(verdictsOf(plan).installed, 4);
        qint64 held = 0;
        for (const corvessa::PlannedFile &file : plan.files)
            held += file.charge.heldBytes;
        QCOMPARE(held, onDisk);
    }

    // Through the manager: every load of the process adds to what each lookup costs, until a
    // load that would pass the bound is refused while the host goes on.
    void loadsAddUpOverCalls()
    {
        QTemporaryDir dir;
        // Costs a hashed catalogue and 128 entries a lookup.
        const QByteArray bytes = hashRun(corvessa::maxHashRun);
        const int fit
            = int(corvessa::maxLookupWork / (corvessa::catalogueLookupWork + corvessa::maxHashRun));
        for (int i = 0; i < fit + 2; ++i)
            QVERIFY(writeFile(
                dir.filePath(QStringLiteral("f%1_ru.qm").arg(i, 4, 10, QLatin1Char('0'))), bytes));
        QCorvessa *lan = QCorvessa::self();
        LanguageChangeCounter events;
        lan->loadLanguage(QStringLiteral("ru"), dir.path());
        QCOMPARE(events.take(), fit);
        QCOMPARE(QCoreApplication::translate("Files", "Open"), QStringLiteral("Открыть"));
        // A later call adds to the same bound.
        QTemporaryDir more;
        QVERIFY(writeFile(more.filePath(QStringLiteral("more_ru.qm")), bytes));
        lan->loadLanguage(QStringLiteral("ru"), more.path());
        QCOMPARE(events.take(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LoadBounds)
#include "tst_loadbounds.moc"
