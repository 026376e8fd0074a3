// SPDX-License-Identifier: BSD-3-Clause
// Translators for the files a load plan installs from disk, Qt reading every byte from memory
// the library checked. Private: not installed.
#ifndef CORVESSA_TREETRANSLATOR_P_H
#define CORVESSA_TREETRANSLATOR_P_H

#include "loadplan_p.h"
#include "qmcheck_p.h"

#include <QtCore/QTranslator>

#include <atomic>
#include <memory>
#include <vector>

namespace corvessa {

// One catalogue of a tree below a translator: a QTranslator of its bytes, without dependencies
// of its own, and the catalogues it depends on.
struct CatalogueNode
{
    QByteArray bytes;
    QSharedPointer<const FileMapping> mapping;
    QSharedPointer<const QResource> resource;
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
    // Keeps the resources that its bytes lie in registered while it lives.
    void keep(const QSharedPointer<const QResource> &resource) { m_resource = resource; }

private:
    const QByteArray m_bytes;
    const QSharedPointer<const FileMapping> m_mapping;
    QSharedPointer<const QResource> m_resource;
    LedgerCharge m_charge;
    bool m_loaded = false;
};

// What a catalogue of the resources that the translations helper made answers for the set of
// one corvessa_add_translations() call, from the names it depends on: the set (its folder,
// ":/corvessa/<set>/"), whether it answers every text of the set's files (it depends on the
// set's source texts, or a pseudo-locale made of them), every text of Qt's catalogues the set
// embeds (it depends on Qt's source texts), and whether it depends on any of Qt's. A plain
// .qm file, and any catalogue that is not the helper's, belongs to no set.
struct SetCoverage
{
    QString set;
    bool hostTexts = false;
    bool qtTexts = false;
    bool anyQt = false;
};
SetCoverage coverageOf(const QStringList &dependencies, const QString &directory);

class ResourceTranslator;

// The translator of a set that answers every text of it and was installed last: it stands in
// front of every other translator of the set, which can then answer nothing it does not.
struct SetFront
{
    std::atomic<const ResourceTranslator *> translator { nullptr };
    std::atomic<quint64> installedAt { 0 };
};

// Tells translator, which the library is about to install, that it will stand in front of
// every translator installed before it: a no-op for any but a ResourceTranslator.
void noteInstalled(QTranslator *translator);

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

protected:
    bool hasDependencies() const { return !m_dependencies.empty(); }
    // Puts node among the dependencies, before the one at index at (at the end for their
    // number), while it is installed nowhere.
    void insertDependency(size_t at, QSharedPointer<const CatalogueNode> node);

private:
    static bool flatten(const std::vector<QSharedPointer<const CatalogueNode>> &dependencies,
        std::vector<const QTranslator *> *leaves);

    const Layout m_layout;
    std::vector<QSharedPointer<const CatalogueNode>> m_dependencies;
    // Of a catalogue of dependencies alone (as Qt's meta catalogues are) whose tree below is
    // of such catalogues above catalogues that depend on nothing: the translators of those,
    // which Qt answers for alone, asked in turn.
    std::vector<const QTranslator *> m_leaves;
};

// A translator of a catalogue of the resources and the tree below it, loaded from the resource
// data as a TreeTranslator is from checked bytes. While it lives it holds its part of the
// process's ledger, as a checked one does. Behind a translator of its own set that answers
// every text the set has, it answers nothing at once: whatever it could answer, the one in
// front answers first. Only the library's switches and loads install it, and tell it so
// (installed()). Qt's filePath() is empty for a catalogue loaded from its bytes: the path of
// its file is its object name.
class ResourceTranslator : public TreeTranslator
{
public:
    // path: the catalogue's, in the resources, below directory, whose dependencies tell, when
    // it is first installed, what it answers for its set.
    // deferred: the dependencies it loads without, read and checked when it is first
    // installed, each with its place among dependencies (see CatalogueFile::Check).
    ResourceTranslator(const QByteArray &bytes, const Layout &layout, const QString &directory,
        std::vector<QSharedPointer<const CatalogueNode>> dependencies, const QString &path,
        const QList<QPair<int, QString>> &deferred);
    ~ResourceTranslator() override;
    Q_DISABLE_COPY(ResourceTranslator)

    // The library installs it now: it stands in front of those installed before it.
    void installed();
    // Whether a translator of its set that answers all it could stands in front of it.
    bool shadowed() const;

    QString translate(const char *context, const char *sourceText,
        const char *disambiguation = nullptr, int n = -1) const override;

private:
    void readDeferred();

    const QString m_directory;
    QList<QPair<int, QString>> m_deferred;
    bool m_coverageRead = false;
    SetCoverage m_coverage;
    QSharedPointer<SetFront> m_front; // of its set; null for no set
    quint64 m_installedAt = 0;
};

// The translators of a plan, each distinct file's catalogue made once for all of them.
class PlanTranslators
{
public:
    explicit PlanTranslators(const LoadPlan &plan);
    // The translator of plan.files[index]; null for a file the plan does not install, or one Qt
    // cannot load, as when memory runs out.
    QTranslator *make(int index);
    // The catalogue of a sound file of the plan's graph with the tree below it; null if Qt
    // cannot load it.
    QSharedPointer<const CatalogueNode> node(int file);

private:
    const LoadPlan &m_plan;
    std::vector<QSharedPointer<const CatalogueNode>> m_nodes; // by file of the plan's graph
};

} // namespace corvessa

#endif // CORVESSA_TREETRANSLATOR_P_H
