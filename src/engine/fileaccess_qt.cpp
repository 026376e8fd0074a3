// SPDX-License-Identifier: BSD-3-Clause
// Reading the files of a directory through QFile, on systems without the calls of
// fileaccess_unix.cpp: every file is copied, and a file is known by its canonical path, which
// the graph of the load numbers.

#include "fileaccess_p.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace corvessa {

// Nothing is mapped here; the type only completes the graph's pointer.
struct FileMapping
{
};

DiskDirectory::DiskDirectory(const QString &absolutePath)
    : m_prefix(directoryPrefix(absolutePath))
{
}

DiskDirectory::~DiskDirectory() = default;

Found DiskDirectory::open(const QString &path, Entry entry, Opened *opened, Refusal *problem)
{
    Q_UNUSED(entry);
    const QFileInfo info(path);
    if (!info.isFile())
        return Found::Missing;
    if (!info.isReadable())
        return Found::NotAllowed;
    QFile disk(path);
    if (!disk.open(QIODevice::ReadOnly)) {
        *problem = { Refusal::Unreadable, QStringLiteral("%1 cannot be opened").arg(path) };
        return Found::Failed;
    }
    opened->canonicalPath = info.canonicalFilePath();
    opened->size = disk.size();
    return Found::Read;
}

void DiskDirectory::close(Opened *opened)
{
    Q_UNUSED(opened);
}

Refusal DiskDirectory::take(Opened *opened, const QString &path, CatalogueFile *file)
{
    QFile disk(path);
    if (!disk.open(QIODevice::ReadOnly))
        return { Refusal::Unreadable, QStringLiteral("%1 cannot be read").arg(path) };
    // No more than was admitted, should the file have grown since.
    file->bytes = disk.read(opened->size);
    return Refusal();
}

} // namespace corvessa
