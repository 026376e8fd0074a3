// SPDX-License-Identifier: BSD-3-Clause

#include "loadplan_p.h"

#include "fileaccess_p.h"
#include "qmcheck_p.h"
#include "textmatch_p.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

#include <functional>
#include <new>
#include <vector>

namespace corvessa {

namespace {

// Turns the *.qm files of a directory into a plan: a verdict for each listed file and, for those
// to install, the catalogues they need. In the resources a plan only lists names. On disk,
// planLoad() takes each name through LoadFiles to its bytes, through TreeChecker to its checked
// tree of dependencies, then past the bounds on translators, held bytes and lookup work. A file
// that passes adds its catalogues, which refer to each other by index in the plan. The bounds are
// counted in a copy of the ledger, so planning leaves the process's own ledger untouched.
QStringList resourceListing(const QString &absolutePath)
{
    return QDir(absolutePath)
        .entryList(
            QStringList(QStringLiteral("*.qm")), QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}

} // namespace

namespace {

// What one lookup costs in a checked tree, as Qt asks it: each catalogue each time it is
// named, 1 and its longest run of hash entries, then the catalogues it depends on.
qint64 lookupWork(const CheckedTree &tree)
{
    // -1 marks a sum not yet made. It stays until the whole sum is done, so the dependencies must
    // not form a cycle.
    std::vector<qint64> work(size_t(tree.files.size()), -1);
    const std::function<qint64(int)> of = [&](int i) -> qint64 {
        if (work[size_t(i)] >= 0)
            return work[size_t(i)];
        // A shared dependency is computed once but added each time it is named. If file 0 (run 2)
        // names 1 and 2 (runs 0), and both name 3 (run 1), then 3 costs 2, 1 and 2 cost 3 each,
        // and 0 costs 1 + 2 + 3 + 3 = 9.
        qint64 total = 1 + tree.files.at(i).longestHashRun;
        for (int dependency : tree.files.at(i).dependencies)
            total += of(dependency);
        work[size_t(i)] = total;
        return total;
    };
    return tree.files.isEmpty() ? 0 : of(0);
}

} // namespace

ProcessLedger &processLedger()
{
    static ProcessLedger ledger;
    return ledger;
}

LoadPlan planLoad(
    const QString &absolutePath, const QString &suffix, bool everyFile, const ProcessLedger *ledger)
{
    // The process's ledger as this plan's files would leave it.
    ProcessLedger process = ledger ? *ledger : ProcessLedger();
    LoadPlan plan;
    plan.directory = absolutePath;
    plan.inResources = absolutePath.startsWith(QLatin1Char(':'));
    const auto skipped
        = [&suffix](const QString &name) { return !containsIgnoringCase(name, suffix); };
    // Nothing is read or checked here: a resource file gets no catalogue, no charge and no
    // refusal.
    if (plan.inResources) {
        for (const QString &name : resourceListing(absolutePath)) {
            PlannedFile file;
            file.fileName = name;
            if (skipped(name)) {
                if (!everyFile)
                    continue;
                file.verdict = PlannedFile::Skip;
                file.reason = QStringLiteral("name does not contain %1").arg(suffix);
            }
            plan.files.append(file);
        }
        return plan;
    }

    LoadFiles files(absolutePath);
    TreeChecker checker(files);
    QHash<QString, int> indices; // identity -> index in plan.catalogues
    int translators = 0;
    // The bounds are used up in this order, newest file first. A file that a bound refuses adds
    // nothing, so a smaller one after it may still fit.
    for (const QString &name : files.list(suffix, everyFile)) {
        PlannedFile file;
        file.fileName = name;
        // True only with everyFile, since list() has otherwise left these names out.
        if (skipped(name)) {
            file.verdict = PlannedFile::Skip;
            file.reason = QStringLiteral("name does not contain %1").arg(suffix);
            plan.files.append(file);
            continue;
        }
        try {
            ReadFile read;
            CheckedTree tree;
            file.reason = files.read(name, &read);
            if (file.reason.isEmpty())
                file.reason = checker.check(read.bytes, read.identity, &tree);
            // The file itself counts even when its catalogue is already planned; a dependency
            // counts only when it is new. A tree of four files with one dependency known makes 1 +
            // 2 = 3.
            int made = 1;
            for (int i = 1; i < tree.files.size(); ++i)
                made += indices.contains(tree.files.at(i).identity) ? 0 : 1;
            if (file.reason.isEmpty() && translators + made > maxLoadTranslators)
                file.reason = QStringLiteral("passes the %1 translators that one load makes")
                                  .arg(maxLoadTranslators);
            // The process's bounds: the bytes its translators hold, and what each lookup costs.
            qint64 held = 0;
            // Unlike the count above, this leaves out the file itself too when the plan already
            // has its bytes.
            for (const CheckedTree::File &checked : tree.files)
                held += indices.contains(checked.identity) ? 0 : checked.bytes.size();
            // Work is charged in full even for shared catalogues, and only for a tree that passed
            // the check.
            const qint64 work = file.reason.isEmpty() ? lookupWork(tree) : 0;
            if (file.reason.isEmpty() && process.heldBytes + held > maxHeldBytes)
                file.reason = QStringLiteral("passes the %1 MiB that the library's translators "
                                             "hold in one process")
                                  .arg(maxHeldBytes >> 20);
            if (file.reason.isEmpty() && process.lookupWork + work > maxLookupWork)
                file.reason = QStringLiteral("passes the %1 catalogues and hash entries that every "
                                             "lookup of a process may ask")
                                  .arg(maxLookupWork);
            if (file.reason.isEmpty()) {
                process.heldBytes += held;
                process.lookupWork += work;
                file.charge = { held, work };
            }
            // A tree of one file is not enough: its bytes may still have a dependencies section,
            // which the other branch takes out.
            if (file.reason.isEmpty() && tree.files.size() == 1 && !indices.contains(read.identity)
                && !layoutOf(
                    reinterpret_cast<const uchar *>(read.bytes.constData()), read.bytes.size())
                        .dependencies) {
                // The common case, a file without dependencies that this load has not met.
                PlannedCatalogue catalogue;
                catalogue.bytes = read.bytes;
                catalogue.mapping = files.mappingOf(read.identity);
                indices.reserve(indices.size() + 1);
                plan.files.reserve(plan.files.size() + 1);
                plan.catalogues.append(catalogue);
                indices.insert(read.identity, plan.catalogues.size() - 1);
                file.catalogue = plan.catalogues.size() - 1;
                translators += made;
            } else if (file.reason.isEmpty()) {
                // Each distinct file once for the whole plan: Qt reads it as it is, or without
                // its dependencies, which the library hands Qt itself. Made apart and then
                // added whole, so that memory running out leaves the plan as it was.
                QList<PlannedCatalogue> added;
                // For each file of the tree, in the tree's order, its index in plan.catalogues.
                QList<int> index;
                QHash<QString, int> fresh;
                for (const CheckedTree::File &checked : tree.files) {
                    int at = indices.value(checked.identity, -1);
                    if (at < 0)
                        at = fresh.value(checked.identity, -1);
                    if (at < 0) {
                        const auto *data
                            = reinterpret_cast<const uchar *>(checked.bytes.constData());
                        PlannedCatalogue catalogue;
                        if (layoutOf(data, checked.bytes.size()).dependencies) {
                            // These bytes are no longer the file's own, so no mapping goes with
                            // them.
                            catalogue.bytes = withoutDependencies(data, checked.bytes.size());
                        } else {
                            catalogue.bytes = checked.bytes;
                            catalogue.mapping = files.mappingOf(checked.identity);
                        }
                        // The index it will have once added is appended: with 5 planned and 2
                        // waiting, 7. This holds because plan.catalogues does not change before
                        // that append.
                        at = plan.catalogues.size() + added.size();
                        fresh.insert(checked.identity, at);
                        added.append(catalogue);
                    }
                    index.append(at);
                }
                // A second pass, as a file may name one that comes later in the tree. With 5
                // planned and index 5, 3, 6, the middle file is skipped as known, and a dependency
                // of the first on the last becomes 6.
                for (int i = 0; i < tree.files.size(); ++i) {
                    if (index.at(i) < plan.catalogues.size())
                        continue; // known already, with its dependencies
                    PlannedCatalogue &catalogue = added[index.at(i) - plan.catalogues.size()];
                    for (int dependency : tree.files.at(i).dependencies)
                        catalogue.dependencies.append(index.at(dependency));
                }
                plan.catalogues.reserve(plan.catalogues.size() + added.size());
                indices.reserve(indices.size() + fresh.size());
                plan.files.reserve(plan.files.size() + 1);
                plan.catalogues.append(added);
                for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
                    indices.insert(it.key(), it.value());
                // The tree's first file is the one being planned. Its catalogue may be an older
                // one, planned as a dependency of an earlier file.
                file.catalogue = index.first();
                translators += made;
            }
        } catch (const std::bad_alloc &) {
            file.reason = QStringLiteral("memory ran out while it was read");
        }
        // The reason alone decides, so each failure above, memory running out included, must leave
        // one.
        file.verdict = file.reason.isEmpty() ? PlannedFile::Install : PlannedFile::Refuse;
        plan.files.append(file);
    }
    return plan;
}

} // namespace corvessa
