// SPDX-License-Identifier: BSD-3-Clause

#include "treetranslator_p.h"

#include "fileaccess_p.h"
#include "setparts_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QHash>

#include <algorithm>
#include <new>
#include <utility>

namespace corvessa {

namespace {

using Dependencies = std::vector<QSharedPointer<const CatalogueNode>>;

QString askDependencies(const Layout &layout, const Dependencies &dependencies, const char *context,
    const char *sourceText, const char *disambiguation, int n);

/*
 * What QTranslator answers for a catalogue and the tree below it, own(...) being the lookup in
 * the catalogue's own messages; without dependencies that is all. Without a hash table Qt finds
 * nothing in them (a meta catalogue such as qt_ru.qm holds dependencies alone).
 */
template <typename Own>
QString lookUp(const Layout &layout, const Dependencies &dependencies, Own own, const char *context,
    const char *sourceText, const char *disambiguation, int n)
{
    if (dependencies.empty())
        return own(context, sourceText, disambiguation, n);
    const QString found = layout.hashes ? own(context, sourceText, disambiguation, n) : QString();
    if (!found.isNull())
        return found;
    return askDependencies(layout, dependencies, context, sourceText, disambiguation, n);
}

// Once its own messages have no translation QTranslator asks its dependencies in turn: with a
// hash table of its own for the message without its disambiguation (it has tried both
// already), and with a context table too that does not list the context, none at all.
QString askDependencies(const Layout &layout, const Dependencies &dependencies, const char *context,
    const char *sourceText, const char *disambiguation, int n)
{
    if (layout.hashes) {
        if (layout.contexts && !listsContext(layout, context))
            return QString();
        disambiguation = "";
    }
    for (const QSharedPointer<const CatalogueNode> &dependency : dependencies) {
        const QTranslator &translator = dependency->translator;
        const QString below = lookUp(
            dependency->layout, dependency->dependencies,
            [&translator](const char *c, const char *s, const char *d, int count) {
                return translator.translate(c, s, d, count);
            },
            context, sourceText, disambiguation, n);
        if (!below.isNull())
            return below;
    }
    return QString();
}

// The front of each set, by name: made on the application's thread, as its translators are.
QSharedPointer<SetFront> frontOf(const QString &set)
{
    static auto *const fronts = new QHash<QString, QSharedPointer<SetFront>>;
    QSharedPointer<SetFront> &front = (*fronts)[set];
    if (!front)
        front = QSharedPointer<SetFront>::create();
    return front;
}

quint64 nextInstall()
{
    static std::atomic<quint64> installs { 0 };
    return ++installs;
}

} // namespace

SetCoverage coverageOf(const QStringList &dependencies, const QString &directory)
{
    // The helper's catalogue of a language names its parts as ../corvessa/<set>/<part> from
    // ":/qm": the set's plain files, Qt's (qt/), the source texts and Qt's (source/texts,
    // qt/qt-source), or a pseudo-locale (pseudo/<key>).
    static const QString shared = QLatin1String(":/") + parts::folder();
    SetCoverage coverage;
    for (const QString &name : dependencies) {
        const QString path = QDir::cleanPath(
            name.startsWith(QLatin1Char(':')) ? name : directory + QLatin1Char('/') + name);
        const int slash = path.indexOf(QLatin1Char('/'), shared.size());
        if (!path.startsWith(shared) || slash < 0)
            return SetCoverage();
        const QString set = path.mid(shared.size(), slash - shared.size());
        if (!coverage.set.isEmpty() && set != coverage.set)
            return SetCoverage();
        coverage.set = set;
        const QStringView part = QStringView(path).mid(slash + 1);
        if (part == parts::sourceTexts() || part.startsWith(parts::pseudo()))
            coverage.hostTexts = true;
        else if (part == parts::qtSourceTexts())
            coverage.qtTexts = coverage.anyQt = true;
        else if (part.startsWith(parts::qt()) || part.startsWith(parts::system()))
            coverage.anyQt = true;
    }
    return coverage;
}

ResourceTranslator::ResourceTranslator(const QByteArray &bytes, const Layout &layout,
    const QString &directory, std::vector<QSharedPointer<const CatalogueNode>> dependencies,
    const QString &path, const QList<QPair<int, QString>> &deferred)
    : TreeTranslator(bytes, layout, directory, std::move(dependencies))
    , m_directory(directory)
    , m_deferred(deferred)
    // A catalogue without dependencies belongs to no set.
    , m_coverageRead(!hasDependencies() && deferred.isEmpty())
{
    setObjectName(path);
}

// Reads, checks and puts in their places the dependencies left for the first install, each
// the way a load reads it (a file on disk checked); one that cannot be read, or is refused, is
// left out, as the load leaves it out. What they hold is charged while the translator lives.
void ResourceTranslator::readDeferred()
{
    const QList<QPair<int, QString>> deferred = std::exchange(m_deferred, {});
    LoadPlan part;
    part.directory = m_directory;
    part.inResources = true;
    CatalogueReader reader(m_directory, part.catalogues);
    TreeChecker checker(reader, part.catalogues, true);
    std::vector<int> files;
    for (const auto &dependency : deferred) {
        int file = -1;
        Refusal problem = reader.fetch(dependency.second, &file);
        if (!problem)
            problem = checker.check(file);
        files.push_back(problem ? -1 : file);
    }
    PlanTranslators translators(part);
    ProcessLedger held;
    // From the last, so that each place stays the one it was among the others.
    for (int i = int(deferred.size()) - 1; i >= 0; --i) {
        QSharedPointer<const CatalogueNode> node
            = files[size_t(i)] < 0 ? nullptr : translators.node(files[size_t(i)]);
        if (!node)
            continue;
        insertDependency(size_t(deferred.at(i).first), std::move(node));
        held.lookupWork += part.catalogues[files[size_t(i)]].check.lookupWork;
    }
    // The sound files are those the inserted trees hold; a refused one's bytes go with the graph.
    for (int i = 0; i < part.catalogues.size(); ++i) {
        const CatalogueFile &read = part.catalogues[i];
        if (!read.resource && read.check.state == CatalogueFile::Check::Sound)
            held.heldBytes += read.bytes.size();
    }
    charge(held);
}

ResourceTranslator::~ResourceTranslator()
{
    if (m_front) {
        const ResourceTranslator *self = this;
        m_front->translator.compare_exchange_strong(self, nullptr);
    }
}

void ResourceTranslator::installed()
{
    if (!m_deferred.isEmpty()) {
        try {
            readDeferred();
        } catch (const std::bad_alloc &) {
            // Memory ran out while it was read: the catalogue answers without it.
        }
    }
    // Read once, the first time: loadAllLanguage() makes translators of every file of ":/qm",
    // and only those a host switches to are installed.
    if (!m_coverageRead) {
        m_coverageRead = true;
        m_coverage = coverageOf(resourceDependencies(objectName()), m_directory);
        if (!m_coverage.set.isEmpty())
            m_front = frontOf(m_coverage.set);
    }
    m_installedAt = nextInstall();
    if (m_front && m_coverage.hostTexts) {
        m_front->installedAt.store(m_installedAt);
        m_front->translator.store(this, std::memory_order_release);
    }
}

bool ResourceTranslator::shadowed() const
{
    if (!m_front)
        return false;
    const ResourceTranslator *front = m_front->translator.load(std::memory_order_acquire);
    // In front of it, and answering all it could: the set's texts, and Qt's where it has any.
    return front && front != this && m_installedAt != 0
        && m_front->installedAt.load() > m_installedAt
        && (front->m_coverage.qtTexts || !m_coverage.anyQt);
}

QString ResourceTranslator::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    if (shadowed())
        return QString();
    return TreeTranslator::translate(context, sourceText, disambiguation, n);
}

void noteInstalled(QTranslator *translator)
{
    if (auto *resource = dynamic_cast<ResourceTranslator *>(translator))
        resource->installed();
}

CheckedTranslator::CheckedTranslator(const QByteArray &bytes,
    const QSharedPointer<const FileMapping> &mapping, const QString &directory)
    : QTranslator(nullptr)
    , m_bytes(bytes)
    , m_mapping(mapping)
{
    m_loaded
        = load(reinterpret_cast<const uchar *>(m_bytes.constData()), m_bytes.size(), directory);
}

// Leaves the application before the bytes go, so that no lookup can reach them after; its
// charge goes back with them.
CheckedTranslator::~CheckedTranslator()
{
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
}

void CheckedTranslator::charge(const ProcessLedger &amount)
{
    m_charge.add(amount);
}

TreeTranslator::TreeTranslator(const QByteArray &bytes, const Layout &layout,
    const QString &directory, std::vector<QSharedPointer<const CatalogueNode>> dependencies)
    : CheckedTranslator(bytes, {}, directory)
    , m_layout(layout)
    , m_dependencies(std::move(dependencies))
{
    if (m_layout.hashes || !flatten(m_dependencies, &m_leaves))
        m_leaves.clear();
}

// A catalogue of dependencies alone, without a hash table, answers what its dependencies
// answer, in order, as they are asked (askDependencies() keeps the disambiguation for it): a
// tree of such catalogues above catalogues without dependencies is asked as the list of those.
bool TreeTranslator::flatten(const std::vector<QSharedPointer<const CatalogueNode>> &dependencies,
    std::vector<const QTranslator *> *leaves)
{
    for (const QSharedPointer<const CatalogueNode> &node : dependencies) {
        if (node->dependencies.empty())
            leaves->push_back(&node->translator);
        else if (node->layout.hashes || !flatten(node->dependencies, leaves))
            return false;
    }
    return true;
}

QString TreeTranslator::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    // The shape of Qt's own meta catalogues, asked as Qt asks its sub-translators: the general
    // walk below costs such a lookup about a tenth more (lookup.qtMeta in BENCHMARKS.md).
    if (!m_leaves.empty()) {
        for (const QTranslator *leaf : m_leaves) {
            QString found = leaf->translate(context, sourceText, disambiguation, n);
            if (!found.isNull())
                return found;
        }
        return QString();
    }
    return lookUp(
        m_layout, m_dependencies,
        [this](const char *c, const char *s, const char *d, int count) {
            return QTranslator::translate(c, s, d, count);
        },
        context, sourceText, disambiguation, n);
}

void TreeTranslator::insertDependency(size_t at, QSharedPointer<const CatalogueNode> node)
{
    m_dependencies.insert(
        m_dependencies.begin() + std::ptrdiff_t(qMin(at, m_dependencies.size())), std::move(node));
    m_leaves.clear();
    if (m_layout.hashes || !flatten(m_dependencies, &m_leaves))
        m_leaves.clear();
}

// QTranslator counts its dependencies' translators in: a catalogue of dependencies alone is
// not empty, and installing it sends a language change.
bool TreeTranslator::isEmpty() const
{
    return m_dependencies.empty() && QTranslator::isEmpty();
}

PlanTranslators::PlanTranslators(const LoadPlan &plan)
    : m_plan(plan)
    , m_nodes(size_t(plan.catalogues.size()))
{
}

QSharedPointer<const CatalogueNode> PlanTranslators::node(int file)
{
    QSharedPointer<const CatalogueNode> &made = m_nodes[size_t(file)];
    if (made)
        return made;
    const CatalogueFile &checked = m_plan.catalogues[file];
    // One allocation: memory that runs out leaves nothing behind.
    QSharedPointer<CatalogueNode> node = QSharedPointer<CatalogueNode>::create();
    if (checked.check.dependencies.isEmpty()) {
        node->bytes = checked.bytes;
        node->mapping = checked.mapping;
        node->resource = checked.resource;
    } else {
        node->bytes
            = withoutDependencies(reinterpret_cast<const uchar *>(checked.bytes.constData()),
                checked.bytes.size(), &node->layout);
    }
    if (!node->translator.load(reinterpret_cast<const uchar *>(node->bytes.constData()),
            node->bytes.size(), m_plan.directory))
        return nullptr;
    for (int dependency : checked.check.dependencies) {
        QSharedPointer<const CatalogueNode> below = this->node(dependency);
        if (!below)
            return nullptr;
        node->dependencies.push_back(std::move(below));
    }
    made = node;
    return made;
}

QTranslator *PlanTranslators::make(int index)
{
    const PlannedFile &file = m_plan.files.at(index);
    if (file.verdict != PlannedFile::Install)
        return nullptr;
    try {
        const CatalogueFile &root = m_plan.catalogues[file.catalogue];
        std::unique_ptr<CheckedTranslator> translator;
        if (root.check.dependencies.isEmpty() && !m_plan.inResources) {
            translator.reset(new CheckedTranslator(root.bytes, root.mapping, m_plan.directory));
        } else {
            Dependencies dependencies;
            for (int dependency : root.check.dependencies) {
                QSharedPointer<const CatalogueNode> below = node(dependency);
                if (!below)
                    return nullptr;
                dependencies.push_back(std::move(below));
            }
            Layout layout;
            const QByteArray bytes = dependencies.empty() && root.check.deferred.isEmpty()
                ? root.bytes
                : withoutDependencies(reinterpret_cast<const uchar *>(root.bytes.constData()),
                    root.bytes.size(), &layout);
            if (m_plan.inResources) {
                translator.reset(
                    new ResourceTranslator(bytes, layout, m_plan.directory, std::move(dependencies),
                        directoryPrefix(m_plan.directory) + file.fileName, root.check.deferred));
            } else {
                translator.reset(
                    new TreeTranslator(bytes, layout, m_plan.directory, std::move(dependencies)));
            }
        }
        if (!translator->isLoaded())
            return nullptr;
        if (root.check.dependencies.isEmpty() && root.check.deferred.isEmpty())
            translator->keep(root.resource);
        translator->charge(file.charge);
        return translator.release();
    } catch (const std::bad_alloc &) {
        // Qt's load ran out of memory: nothing of the translator stays.
        return nullptr;
    }
}

} // namespace corvessa
