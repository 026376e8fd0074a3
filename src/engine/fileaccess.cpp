// SPDX-License-Identifier: BSD-3-Clause
// Finding a file as QTranslator::load(name, directory) finds it, reading it once, within the
// bounds of one load, and handing the check the catalogues a file depends on.

#include "fileaccess_p.h"

#include "setparts_p.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QResource>

namespace corvessa {

namespace {

/*
 * QTranslator::load(name, directory)'s search: name + ".qm", then name, then the same for name
 * cut at its last '_' or '.', and so on. look(stem, qm, first) answers each candidate, stem with
 * ".qm" after it when qm, first for those of the uncut name; the search goes on while it
 * answers Missing or NotAllowed. With a maximum, a name is cut at most that many times, since
 * each candidate costs a look at the file system.
 */
template <typename Look>
Found searchCandidates(const QString &name, int maxCuts, Refusal *problem, Look look)
{
    QString stem = name;
    for (int cuts = 0;; ++cuts) {
        if (maxCuts >= 0 && cuts > maxCuts) {
            *problem = { Refusal::Missing,
                QStringLiteral("no file to load for %1 within %2 cuts of its name")
                    .arg(name)
                    .arg(maxCuts) };
            return Found::Failed;
        }
        for (const bool qm : { true, false }) {
            const Found found = look(stem, qm, cuts == 0);
            if (found != Found::Missing && found != Found::NotAllowed)
                return found;
        }
        const int cut
            = qMax(stem.lastIndexOf(QLatin1Char('_')), stem.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0) {
            *problem = { Refusal::Missing, QStringLiteral("no file to load for %1").arg(name) };
            return Found::Failed;
        }
        stem.truncate(cut);
    }
}

// Whether a name is relative, as QFileInfo::isRelative() answers: a name without a separator
// or a colon, such as every name a listing gives, is, on every system.
bool isRelative(const QString &name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return QFileInfo(name).isRelative();
    }
    return true;
}

} // namespace

CatalogueReader::CatalogueReader(const QString &absolutePath, CatalogueGraph &graph)
    : m_graph(graph)
    , m_directory(absolutePath)
    , m_disk(absolutePath)
{
}

QStringList CatalogueReader::list(const QString &suffix, bool everyFile)
{
    return listDirectory(m_directory, m_disk.fd(), suffix, everyFile, &m_listing);
}

Refusal CatalogueReader::read(const QString &fileName, int *file, QString *path)
{
    Refusal problem;
    // A file the listing of the resources gave is read as it stands, from its resource data:
    // no name is searched for.
    if (m_directory.startsWith(QLatin1Char(':')) && isRelative(fileName)) {
        const QString at = m_disk.prefix() + fileName;
        if (path)
            *path = at;
        const Found found = readResource(at, file, &problem);
        if (found == Found::Missing)
            problem = { Refusal::Missing, QStringLiteral("no file to load for %1").arg(fileName) };
        return found == Found::Read ? Refusal() : problem;
    }
    const bool relative = isRelative(fileName);
    const bool listed = m_listing.complete && relative;
    const Found found
        = searchCandidates(fileName, -1, &problem, [&](const QString &stem, bool qm, bool first) {
              // The listing saw every entry: a name + ".qm" it did not see is no candidate, and
              // what a listed name is, is known.
              if (listed && first && qm
                  && (m_listing.doubleQmNames.isEmpty()
                      || !m_listing.doubleQmNames.contains(stem + QStringLiteral(".qm"))))
                  return Found::Missing;
              const QString candidate = qm ? stem + QStringLiteral(".qm") : stem;
              const QString at = relative ? m_disk.prefix() + candidate : candidate;
              const Found found = readDisk(at,
                  listed ? m_listing.files.value(candidate, Entry::Unknown) : Entry::Unknown, file,
                  &problem);
              if (path && found != Found::Missing && found != Found::NotAllowed)
                  *path = at;
              return found;
          });
    return found == Found::Read ? Refusal() : problem;
}

Refusal CatalogueReader::fetch(const QString &name, int *file)
{
    auto resolved = m_resolved.constFind(name);
    if (resolved == m_resolved.constEnd()) {
        // The very calls of QTranslator::load(name, directory) for a dependency: a relative
        // name under the directory, each candidate looked at with QFileInfo, the same QString,
        // so that a name holding characters a file system treats otherwise (U+0000, a lone
        // surrogate) leads to the file Qt opens or to none.
        const QString prefix
            = QFileInfo(name).isRelative() && !m_directory.isEmpty() ? m_disk.prefix() : QString();
        Resolved found;
        searchCandidates(
            name, maxNameCuts, &found.problem, [&](const QString &stem, bool qm, bool) {
                if (m_failedCandidates >= maxFailedCandidates) {
                    found.problem = { Refusal::Bound,
                        QStringLiteral("passes the %1 candidates that one load looks for in vain")
                            .arg(maxFailedCandidates) };
                    return Found::Failed;
                }
                const QString candidate = prefix + stem + (qm ? QStringLiteral(".qm") : QString());
                // A resource is there, a readable file, when QResource finds it with data, not
                // a directory: what QFileInfo would look up, looked up once.
                if (candidate.startsWith(QLatin1Char(':'))) {
                    const Found read = readResource(candidate, &found.file, &found.problem);
                    if (read == Found::Missing)
                        ++m_failedCandidates;
                    return read;
                }
                const QFileInfo info(candidate);
                if (!info.isReadable() || !info.isFile()) {
                    ++m_failedCandidates;
                    return Found::Missing;
                }
                const Found read
                    = readDisk(candidate, Entry::FileOrLink, &found.file, &found.problem);
                if (read == Found::Missing || read == Found::NotAllowed) {
                    found.problem = { Refusal::Unreadable,
                        QStringLiteral("%1 changed while it was read").arg(candidate) };
                    return Found::Failed;
                }
                return read;
            });
        resolved = m_resolved.insert(name, found);
    }
    *file = resolved->file;
    return resolved->problem;
}

bool CatalogueReader::optional(const QString &name) const
{
    if (!m_directory.startsWith(QLatin1Char(':')))
        return false;
    static const QString sets = QLatin1String(":/") + parts::folder();
    if (!name.contains(parts::system()))
        return false;
    const QString path
        = QDir::cleanPath(name.startsWith(QLatin1Char(':')) ? name : m_disk.prefix() + name);
    const int slash = path.indexOf(QLatin1Char('/'), sets.size());
    return path.startsWith(sets) && slash > sets.size()
        && QStringView(path).mid(slash + 1).startsWith(parts::system());
}

// The bounds every read is held to, before a byte of it is read: a sparse file claims
// gigabytes and costs nothing on disk.
Refusal CatalogueReader::admit(const QString &path, qint64 size)
{
    if (size > maxFileSize) {
        return { Refusal::TooLarge,
            QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(maxFileSize >> 20) };
    }
    if (m_bytesRead + size > maxLoadBytes) {
        return { Refusal::Bound,
            QStringLiteral("%1 passes the %2 MiB that one load reads")
                .arg(path)
                .arg(maxLoadBytes >> 20) };
    }
    m_bytesRead += size;
    return Refusal();
}

// A file that cannot be read is refused wherever it is met again in the load.
int CatalogueReader::refuse(const FileId &id, const Refusal &problem)
{
    CatalogueFile refused;
    refused.id = id;
    refused.unreadable = problem;
    return m_graph.add(refused);
}

Found CatalogueReader::readDisk(const QString &path, Entry entry, int *file, Refusal *problem)
{
    DiskDirectory::Opened opened;
    struct Closer
    {
        DiskDirectory &disk;
        DiskDirectory::Opened &opened;
        ~Closer() { disk.close(&opened); }
    } closer { m_disk, opened };
    const Found found = m_disk.open(path, entry, &opened, problem);
    if (found != Found::Read)
        return found;
    if (!opened.canonicalPath.isEmpty())
        opened.id = m_graph.idOfName(opened.canonicalPath);
    *file = m_graph.find(opened.id);
    if (*file < 0) {
        *problem = admit(path, opened.size);
        if (!*problem) {
            CatalogueFile read;
            read.id = opened.id;
            *problem = m_disk.take(&opened, path, &read);
            *file = !*problem ? m_graph.add(read) : refuse(opened.id, *problem);
        } else {
            *file = refuse(opened.id, *problem);
        }
    }
    return known(*file, problem);
}

// A file of the graph as a read meets it: a file that could not be read is refused again.
Found CatalogueReader::known(int file, Refusal *problem) const
{
    if (!m_graph[file].unreadable)
        return Found::Read;
    *problem = m_graph[file].unreadable;
    return Found::Failed;
}

Found CatalogueReader::readResource(const QString &path, int *file, Refusal *problem)
{
    // The resources: part of a binary, never replaced while the process runs. Qt reads a
    // catalogue stored there in place, and so does the load: only a compressed one is copied.
    // A directory of the resources has no data.
    const QSharedPointer<const QResource> held = QSharedPointer<const QResource>::create(path);
    const QResource &resource = *held;
    if (!resource.isValid() || !resource.data())
        return Found::Missing;
    // One file whatever the name that leads to it: known by where its data lies in the
    // resources, on a device of its own.
    const FileId id { ~quint64(0) - 1, quint64(quintptr(resource.data())) };
    *file = m_graph.find(id);
    if (*file >= 0)
        return known(*file, problem);
    CatalogueFile read;
    read.id = id;
    read.inResources = true;
    // Held to the bounds of every read, in place too: the check may walk what it holds.
    const bool inPlace = resource.compressionAlgorithm() == QResource::NoCompression;
    *problem = admit(path, inPlace ? resource.size() : resource.uncompressedSize());
    if (!*problem && inPlace) {
        read.bytes = QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), int(resource.size()));
        read.resource = held;
    } else if (!*problem) {
        read.bytes = resource.uncompressedData();
        if (read.bytes.size() != resource.uncompressedSize())
            *problem = { Refusal::Unreadable, QStringLiteral("%1 cannot be read").arg(path) };
    }
    if (*problem) {
        *file = refuse(id, *problem);
        return Found::Failed;
    }
    *file = m_graph.add(read);
    return Found::Read;
}

} // namespace corvessa
