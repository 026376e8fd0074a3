// SPDX-License-Identifier: BSD-3-Clause

#include "loadplan_p.h"

#include "fileaccess_p.h"
#include "qmcheck_p.h"
#include "textmatch_p.h"

#include <QtCore/QDir>
#include <QtCore/QResource>

#include <algorithm>
#include <new>
#include <vector>

namespace corvessa {

namespace {

Refusal notContaining(const QString &suffix)
{
    return { Refusal::Name, QStringLiteral("name does not contain %1").arg(suffix) };
}

Refusal passesTranslators()
{
    return { Refusal::Bound,
        QStringLiteral("passes the %1 translators that one load makes").arg(maxLoadTranslators) };
}

Refusal passesLookupWork()
{
    return { Refusal::Bound,
        QStringLiteral("passes the %1 catalogues and hash entries that every lookup of a "
                       "process may ask")
            .arg(maxLookupWork) };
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
    Refusal admit(int file, ProcessLedger *charge)
    {
        // The tree's files not yet in the plan (the root's translator is made each time).
        std::vector<int> &added = m_added;
        added.assign(1, file);
        int made = 1;
        for (size_t i = 0; i < added.size(); ++i) {
            for (int below : m_graph[added[i]].check.dependencies) {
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
            return passesTranslators();
        qint64 held = 0;
        for (int i : added)
            held += m_graph[i].resource ? 0 : m_graph[i].bytes.size();
        const qint64 work = m_graph[file].check.lookupWork;
        if (m_process.heldBytes + held > maxHeldBytes)
            return { Refusal::Bound,
                QStringLiteral("passes the %1 MiB that the library's translators hold in one "
                               "process")
                    .arg(maxHeldBytes >> 20) };
        if (m_process.lookupWork + work > maxLookupWork)
            return passesLookupWork();
        m_planned.resize(size_t(m_graph.size()), false);
        for (int i : added)
            m_planned[size_t(i)] = true;
        m_translators += made;
        m_process.heldBytes += held;
        m_process.lookupWork += work;
        *charge = { held, work };
        return Refusal();
    }

    // Whether the call has made every translator it may.
    bool full() const { return m_translators >= maxLoadTranslators; }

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

LedgerCharge::~LedgerCharge()
{
    ProcessLedger &ledger = processLedger();
    ledger.heldBytes -= m_amount.heldBytes;
    ledger.lookupWork -= m_amount.lookupWork;
}

void LedgerCharge::add(const ProcessLedger &amount)
{
    ProcessLedger &ledger = processLedger();
    ledger.heldBytes += amount.heldBytes;
    ledger.lookupWork += amount.lookupWork;
    m_amount.heldBytes += amount.heldBytes;
    m_amount.lookupWork += amount.lookupWork;
}

QStringList resourceDependencies(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid() || !resource.data())
        return QStringList();
    const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), int(resource.size()))
        : resource.uncompressedData();
    // The names as the load read them, through the same look at its blocks.
    QStringList names;
    bool ownMessages = false;
    checkBlocksOnly(
        reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), &names, &ownMessages);
    return names;
}

LoadPlan planLoad(
    const QString &absolutePath, const QString &suffix, bool everyFile, const ProcessLedger *ledger)
{
    LoadPlan plan;
    plan.directory = absolutePath;
    plan.inResources = absolutePath.startsWith(QLatin1Char(':'));
    // The files of the resources are part of the host's binary: loadAllLanguage() files them
    // all, unbounded, while loadLanguage()'s, which stay for the life of the process, count
    // in its bounds as files on disk do.
    const bool bounded = !plan.inResources || ledger;
    CatalogueReader reader(absolutePath, plan.catalogues);
    TreeChecker checker(reader, plan.catalogues, plan.inResources);
    PlanBudget budget(plan.catalogues, ledger ? *ledger : ProcessLedger());
    const QStringList names = reader.list(suffix, everyFile);
    // Room for every name at once: an append after a file was read cannot run out of memory.
    plan.files.reserve(names.size());
    plan.catalogues.reserve(names.size());
    // A directory of more catalogues of the language than any real one is refused whole, read
    // not at all: which of them to take would need each one's look, and the scan takes the
    // newest first.
    const auto wanted = std::count_if(names.begin(), names.end(),
        [&](const QString &name) { return containsIgnoringCase(name, suffix); });
    const Refusal crowded = bounded && wanted > maxListedCatalogues
        ? Refusal(Refusal::Bound,
            QStringLiteral("its directory lists more than %1 catalogues of the language")
                .arg(maxListedCatalogues))
        : Refusal();
    for (const QString &name : names) {
        PlannedFile file;
        file.fileName = name;
        if (!containsIgnoringCase(name, suffix)) {
            file.verdict = PlannedFile::Skip;
            file.refusal = notContaining(suffix);
            plan.files.append(std::move(file));
            continue;
        }
        // Nothing more can be admitted once the call has made all its translators: the rest
        // are not read.
        if (crowded || (bounded && budget.full())) {
            file.refusal = crowded ? crowded : passesTranslators();
            file.verdict = PlannedFile::Refuse;
            plan.files.append(std::move(file));
            continue;
        }
        try {
            // Read, then checked, then held to the bounds: each step only for a file that
            // passed the one before.
            file.refusal = reader.read(name, &file.catalogue);
            if (!file.refusal)
                file.refusal = checker.check(file.catalogue);
            if (!file.refusal && bounded)
                file.refusal = budget.admit(file.catalogue, &file.charge);
        } catch (const std::bad_alloc &) {
            file.refusal = { Refusal::Memory, QStringLiteral("memory ran out while it was read") };
        }
        file.verdict = file.refusal ? PlannedFile::Refuse : PlannedFile::Install;
        if (file.verdict == PlannedFile::Refuse)
            file.catalogue = -1;
        plan.files.append(std::move(file));
    }
    return plan;
}

} // namespace corvessa
