// SPDX-License-Identifier: BSD-3-Clause

#include "treetranslator_p.h"

#include <QtCore/QCoreApplication>

#include <new>

namespace corvessa {

namespace {

QString lookUp(const CatalogueNode &node, const char *context, const char *sourceText,
    const char *disambiguation, int n);

// What QTranslator asks of its dependencies once its own catalogue has no translation. With a
// hash table of its own it asks them for the message without its disambiguation (it has tried
// both already), and with a context table too that does not list the context, none at all.
QString askDependencies(const Layout &layout,
    const std::vector<QSharedPointer<const CatalogueNode>> &dependencies, const char *context,
    const char *sourceText, const char *disambiguation, int n)
{
    if (layout.hashes) {
        if (layout.contexts && !listsContext(layout, context))
            return QString();
        disambiguation = "";
    }
    for (const QSharedPointer<const CatalogueNode> &dependency : dependencies) {
        const QString found = lookUp(*dependency, context, sourceText, disambiguation, n);
        if (!found.isNull())
            return found;
    }
    return QString();
}

QString lookUp(const CatalogueNode &node, const char *context, const char *sourceText,
    const char *disambiguation, int n)
{
    // Without a hash table Qt finds nothing in a catalogue's own messages.
    const QString own = node.layout.hashes
        ? node.translator->translate(context, sourceText, disambiguation, n)
        : QString();
    if (!own.isNull() || node.dependencies.empty())
        return own;
    return askDependencies(node.layout, node.dependencies, context, sourceText, disambiguation, n);
}

Layout layoutOf(const QByteArray &bytes)
{
    return corvessa::layoutOf(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

} // namespace

TreeTranslator::TreeTranslator(const PlannedCatalogue &catalogue, const QString &directory,
    std::vector<QSharedPointer<const CatalogueNode>> dependencies)
    : CheckedTranslator(catalogue, directory)
    , m_layout(layoutOf(catalogue.bytes))
    , m_dependencies(std::move(dependencies))
{
}

QString TreeTranslator::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    // Without a hash table Qt finds nothing in the catalogue's own messages: a meta catalogue
    // such as qt_ru.qm holds dependencies alone.
    const QString own = m_layout.hashes
        ? QTranslator::translate(context, sourceText, disambiguation, n)
        : QString();
    if (!own.isNull() || m_dependencies.empty())
        return own;
    return askDependencies(m_layout, m_dependencies, context, sourceText, disambiguation, n);
}

// QTranslator counts its dependencies' translators in: a catalogue of dependencies alone is
// not empty, and installing it sends a language change.
bool TreeTranslator::isEmpty() const
{
    return m_dependencies.empty() && QTranslator::isEmpty();
}

CheckedTranslator::CheckedTranslator(const PlannedCatalogue &catalogue, const QString &directory)
    : QTranslator(nullptr)
    , m_bytes(catalogue.bytes)
    , m_mapping(catalogue.mapping)
{
    m_loaded
        = load(reinterpret_cast<const uchar *>(m_bytes.constData()), m_bytes.size(), directory);
}

// Leaves the application before the bytes go, so that no lookup can reach them after, and
// gives its charge back.
CheckedTranslator::~CheckedTranslator()
{
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
    ProcessLedger &ledger = processLedger();
    ledger.heldBytes -= m_charge.heldBytes;
    ledger.lookupWork -= m_charge.lookupWork;
}

void CheckedTranslator::charge(const ProcessLedger &amount)
{
    ProcessLedger &ledger = processLedger();
    ledger.heldBytes += amount.heldBytes;
    ledger.lookupWork += amount.lookupWork;
    m_charge.heldBytes += amount.heldBytes;
    m_charge.lookupWork += amount.lookupWork;
}

PlanTranslators::PlanTranslators(const LoadPlan &plan)
    : m_plan(plan)
    , m_nodes(size_t(plan.catalogues.size()))
{
}

QSharedPointer<const CatalogueNode> PlanTranslators::node(int catalogue)
{
    QSharedPointer<const CatalogueNode> &made = m_nodes[size_t(catalogue)];
    if (made)
        return made;
    const PlannedCatalogue &planned = m_plan.catalogues.at(catalogue);
    // One allocation: memory that runs out leaves nothing behind.
    QSharedPointer<CatalogueNode> node = QSharedPointer<CatalogueNode>::create();
    node->bytes = planned.bytes;
    node->mapping = planned.mapping;
    node->layout = layoutOf(planned.bytes);
    node->translator.reset(new QTranslator(nullptr));
    if (!node->translator->load(reinterpret_cast<const uchar *>(node->bytes.constData()),
            node->bytes.size(), m_plan.directory))
        return nullptr;
    for (int dependency : planned.dependencies) {
        const QSharedPointer<const CatalogueNode> below = this->node(dependency);
        if (!below)
            return nullptr;
        node->dependencies.push_back(below);
    }
    made = node;
    return made;
}

QTranslator *PlanTranslators::make(int index)
{
    const PlannedFile &file = m_plan.files.at(index);
    try {
        if (m_plan.inResources) {
            std::unique_ptr<QTranslator> translator(new QTranslator(nullptr));
            if (!translator->load(file.fileName, m_plan.directory, QString(), QString()))
                return nullptr;
            return translator.release();
        }
        const PlannedCatalogue &root = m_plan.catalogues.at(file.catalogue);
        if (root.dependencies.isEmpty()) {
            std::unique_ptr<CheckedTranslator> translator(
                new CheckedTranslator(root, m_plan.directory));
            if (!translator->isLoaded())
                return nullptr;
            translator->charge(file.charge);
            return translator.release();
        }
        std::vector<QSharedPointer<const CatalogueNode>> dependencies;
        for (int dependency : root.dependencies) {
            QSharedPointer<const CatalogueNode> below = node(dependency);
            if (!below)
                return nullptr;
            dependencies.push_back(std::move(below));
        }
        std::unique_ptr<TreeTranslator> translator(
            new TreeTranslator(root, m_plan.directory, std::move(dependencies)));
        if (!translator->isLoaded())
            return nullptr;
        translator->charge(file.charge);
        return translator.release();
    } catch (const std::bad_alloc &) {
        // Qt's load ran out of memory: nothing of the translator stays.
        return nullptr;
    }
}

} // namespace corvessa
