// SPDX-License-Identifier: BSD-3-Clause

#include "loadplan_p.h"

#include "fileaccess_p.h"
#include "qmcheck_p.h"
#include "textmatch_p.h"

#include <QtCore/QDir>

#include <algorithm>
#include <new>
#include <vector>

namespace corvessa {

namespace {

QString notContaining(const QString &suffix)
{
    return QStringLiteral("name does not contain %1").arg(suffix);
}

LoadPlan resourcePlan(const QString &absolutePath, const QString &suffix, bool everyFile)
{
    LoadPlan plan;
    plan.directory = absolutePath;
    plan.inResources = true;
    const QStringList names = QDir(absolutePath)
                                  .entryList(QStringList(QStringLiteral("*.qm")),
                                      QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    for (const QString &name : names) {
        PlannedFile file;
        file.fileName = name;
        if (!containsIgnoringCase(name, suffix)) {
            if (!everyFile)
                continue;
            file.verdict = PlannedFile::Skip;
            file.reason = notContaining(suffix);
        }
        plan.files.append(file);
    }
    return plan;
}

// What the sound trees of one plan cost together, with the process's ledger before it: the
// translators the load makes, and the bytes held and lookup work each distinct file adds to
// the process once.
class PlanBudget
{
public:
    PlanBudget(const CatalogueGraph &graph, const ProcessLedger &process)
        : m_graph(graph)
        , m_process(process)
    {
    }

    // Takes the tree of file into the plan, or returns why it would pass a bound.
    QString admit(int file, ProcessLedger *charge)
    {
        // The tree's files not yet in the plan (the root's translator is made each time).
        std::vector<int> &added = m_added;
        added.assign(1, file);
        int made = 1;
        for (size_t i = 0; i < added.size(); ++i) {
            for (int below : m_graph[added[i]].dependencies) {
                if (std::find(added.begin(), added.end(), below) == added.end()
                    && !planned(below)) {
                    added.push_back(below);
                    ++made;
                }
            }
        }
        if (planned(file))
            added.erase(added.begin());
        if (m_translators + made > maxLoadTranslators)
            return QStringLiteral("passes the %1 translators that one load makes")
                .arg(maxLoadTranslators);
        qint64 held = 0;
        for (int i : added)
            held += m_graph[i].bytes.size();
        const qint64 work = m_graph[file].lookupWork;
        if (m_process.heldBytes + held > maxHeldBytes)
            return QStringLiteral("passes the %1 MiB that the library's translators hold in one "
                                  "process")
                .arg(maxHeldBytes >> 20);
        if (m_process.lookupWork + work > maxLookupWork)
            return QStringLiteral("passes the %1 catalogues and hash entries that every lookup "
                                  "of a process may ask")
                .arg(maxLookupWork);
        m_planned.resize(size_t(m_graph.size()), false);
        for (int i : added)
            m_planned[size_t(i)] = true;
        m_translators += made;
        m_process.heldBytes += held;
        m_process.lookupWork += work;
        *charge = { held, work };
        return QString();
    }

private:
    bool planned(int file) const
    {
        return size_t(file) < m_planned.size() && m_planned[size_t(file)];
    }

    const CatalogueGraph &m_graph;
    ProcessLedger m_process; // as this plan's files would leave it
    std::vector<bool> m_planned; // by file: in a tree the plan installs
    std::vector<int> m_added; // admit()'s list of a tree's files, reused from call to call
    int m_translators = 0;
};

} // namespace

ProcessLedger &processLedger()
{
    static ProcessLedger ledger;
    return ledger;
}

LoadPlan planLoad(
    const QString &absolutePath, const QString &suffix, bool everyFile, const ProcessLedger *ledger)
{
    if (absolutePath.startsWith(QLatin1Char(':')))
        return resourcePlan(absolutePath, suffix, everyFile);
    LoadPlan plan;
    plan.directory = absolutePath;
    CatalogueReader reader(absolutePath, plan.catalogues);
    TreeChecker checker(reader, plan.catalogues);
    PlanBudget budget(plan.catalogues, ledger ? *ledger : ProcessLedger());
    const QStringList names = reader.list(suffix, everyFile);
    // Room for every name at once: an append after a file was read cannot run out of memory.
    plan.files.reserve(names.size());
    plan.catalogues.reserve(names.size());
    for (const QString &name : names) {
        PlannedFile file;
        file.fileName = name;
        if (!containsIgnoringCase(name, suffix)) {
            file.verdict = PlannedFile::Skip;
            file.reason = notContaining(suffix);
            plan.files.append(std::move(file));
            continue;
        }
        try {
            file.reason = reader.read(name, &file.catalogue);
            if (file.reason.isEmpty())
                file.reason = checker.check(file.catalogue);
            if (file.reason.isEmpty())
                file.reason = budget.admit(file.catalogue, &file.charge);
        } catch (const std::bad_alloc &) {
            file.reason = QStringLiteral("memory ran out while it was read");
        }
        file.verdict = file.reason.isEmpty() ? PlannedFile::Install : PlannedFile::Refuse;
        if (file.verdict == PlannedFile::Refuse)
            file.catalogue = -1;
        plan.files.append(std::move(file));
    }
    return plan;
}

} // namespace corvessa
