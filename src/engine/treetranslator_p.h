// SPDX-License-Identifier: BSD-3-Clause
// Translators for the files a load plan installs from disk, Qt reading every byte from memory
// the library checked. Private: not installed.
#ifndef CORVESSA_TREETRANSLATOR_P_H
#define CORVESSA_TREETRANSLATOR_P_H

#include "loadplan_p.h"
#include "qmcheck_p.h"

#include <QtCore/QTranslator>

#include <memory>
#include <vector>

namespace corvessa {

// One catalogue of a tree below a translator: a QTranslator of its bytes, without dependencies
// of its own, and the catalogues it depends on.
struct CatalogueNode
{
    QByteArray bytes;
    QSharedPointer<const FileMapping> mapping;
    Layout layout;
    QTranslator translator;
    // In Qt's order, repeats kept; the catalogues below live as long as one above them.
    std::vector<QSharedPointer<const CatalogueNode>> dependencies;
};

// A translator of a checked catalogue: Qt reads its bytes, kept here. On its own, for a
// catalogue without dependencies, Qt answers every lookup itself, with nothing of the
// library's in between. While it lives it holds its part of the process's ledger.
class CheckedTranslator : public QTranslator
{
public:
    CheckedTranslator(const QByteArray &bytes, const QSharedPointer<const FileMapping> &mapping,
        const QString &directory);
    ~CheckedTranslator() override;
    Q_DISABLE_COPY(CheckedTranslator)

    // Whether Qt loaded the catalogue's bytes.
    bool isLoaded() const { return m_loaded; }
    // Adds what this translator holds and costs to processLedger(), until it goes.
    void charge(const ProcessLedger &amount);

private:
    const QByteArray m_bytes;
    const QSharedPointer<const FileMapping> m_mapping;
    LedgerCharge m_charge;
    bool m_loaded = false;
};

// A translator of a catalogue of the resources, which Qt loads by path from the host's binary.
// While it lives it holds its part of the process's ledger, as a checked one does.
class ResourceTranslator : public QTranslator
{
public:
    ResourceTranslator()
        : QTranslator(nullptr)
    {
    }
    Q_DISABLE_COPY(ResourceTranslator)

    void charge(const ProcessLedger &amount) { m_charge.add(amount); }

private:
    LedgerCharge m_charge;
};

// A translator of a checked catalogue and the tree below it, which it asks itself, each
// catalogue loaded from bytes that were checked: Qt would open them by their paths, after the
// check. What a host observes is what QTranslator::load(name, directory) gives: the same
// translations, language(), isEmpty() and so the same language change when it is installed.
// Its filePath() is empty.
class TreeTranslator : public CheckedTranslator
{
public:
    // bytes: the catalogue without its dependencies, which are given.
    TreeTranslator(const QByteArray &bytes, const Layout &layout, const QString &directory,
        std::vector<QSharedPointer<const CatalogueNode>> dependencies);
    Q_DISABLE_COPY(TreeTranslator)

    QString translate(const char *context, const char *sourceText,
        const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    const Layout m_layout;
    const std::vector<QSharedPointer<const CatalogueNode>> m_dependencies;
    // Of a catalogue of dependencies alone (as Qt's meta catalogues are) whose dependencies
    // depend on nothing: their translators, which Qt answers for alone, asked in turn.
    std::vector<const QTranslator *> m_leaves;
};

// The translators of a plan, each distinct file's catalogue made once for all of them.
class PlanTranslators
{
public:
    explicit PlanTranslators(const LoadPlan &plan);
    // The translator of plan.files[index], which the plan installs; null if Qt cannot load it,
    // as when memory runs out.
    QTranslator *make(int index);

private:
    QSharedPointer<const CatalogueNode> node(int file);

    const LoadPlan &m_plan;
    std::vector<QSharedPointer<const CatalogueNode>> m_nodes; // by file of the plan's graph
};

} // namespace corvessa

#endif // CORVESSA_TREETRANSLATOR_P_H
