// SPDX-License-Identifier: BSD-3-Clause
// Reading the files of a directory with the system's own calls: each candidate is looked at,
// opened and read through one descriptor, and a file that root alone can change is mapped
// rather than copied.

#include "fileaccess_p.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif
#include <unistd.h>

namespace corvessa {

// A read-only mapping of a file, unmapped when the last translator that reads it goes.
struct FileMapping
{
    FileMapping(void *address, size_t length)
        : address(address)
        , length(length)
    {
    }
    ~FileMapping() { ::munmap(address, length); }
    void *address;
    size_t length;
};

namespace {

struct Closer
{
    int fd;
    ~Closer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether a directory can be changed by root alone: it and every directory above it belong
// to root and are writable by no one else, or are sticky (as /tmp is), so that no other user
// can rename or replace an entry of root's in them.
bool changedByRootAlone(int directory)
{
    int fd = ::dup(directory);
    for (int level = 0; fd >= 0 && level < 256; ++level) {
        const Closer closer { fd };
        struct stat status;
        if (::fstat(fd, &status) != 0 || status.st_uid != 0
            || ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX)))
            return false;
        struct stat parent;
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up < 0)
            return false;
        if (::fstat(up, &parent) != 0
            || (parent.st_dev == status.st_dev && parent.st_ino == status.st_ino)) {
            ::close(up);
            return parent.st_dev == status.st_dev && parent.st_ino == status.st_ino;
        }
        fd = up;
    }
    return false;
}

// Whether the file open at fd lies on a local filesystem whose owners the kernel keeps. A FUSE
// server, or a network filesystem's server, reports any owner it likes and can change the
// bytes under a mapping, which then faults the reader: files there are copied.
bool ownersKeptByKernel(int fd)
{
#ifdef Q_OS_LINUX
    struct statfs filesystem;
    if (::fstatfs(fd, &filesystem) != 0)
        return false;
    static const unsigned long local[] = {
        0xEF53, // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x01021994, // tmpfs
        0x858458F6, // ramfs
        0x73717368, // squashfs
        0xE0F5E1E2, // erofs
        0x794C7630, // overlay
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
    };
    const unsigned long type = static_cast<unsigned long>(filesystem.f_type) & 0xFFFFFFFFUL;
    return std::find(std::begin(local), std::end(local), type) != std::end(local);
#else
    Q_UNUSED(fd);
    return false;
#endif
}

} // namespace

DiskDirectory::DiskDirectory(const QString &absolutePath)
    : m_prefix(directoryPrefix(absolutePath))
    , m_runAsRoot(::geteuid() == 0)
{
    if (!absolutePath.startsWith(QLatin1Char(':')))
        m_fd = ::open(
            QFile::encodeName(absolutePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DiskDirectory::~DiskDirectory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

constexpr int notRegular = -2;

// Opens the regular file at name for reading, O_NONBLOCK so that a file whose lease another
// process holds does not stall the load, and writes its status; notRegular for anything else,
// which is not opened; -1 with *error set when it cannot be reached or opened.
int openRegular(int at, const char *name, int *error, struct stat *status)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const auto fail = [error] {
        *error = errno;
        return -1;
    };
    // The status of what was opened by name again, which may be another file by now.
    const auto asked = [&](int fd) {
        if (fd < 0)
            return fail();
        if (::fstat(fd, status) == 0 && S_ISREG(status->st_mode))
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        return S_ISREG(status->st_mode) ? fail() : notRegular;
    };
#ifdef O_PATH
    const int path = ::openat(at, name, O_PATH | O_CLOEXEC);
    if (path < 0)
        return fail();
    const Closer closer { path };
    if (::fstat(path, status) != 0)
        return fail();
    if (!S_ISREG(status->st_mode))
        return notRegular;
    // That very file, opened for reading: its status is the one just asked.
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", path);
    const int fd = ::open(self, flags);
    if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // No /proc (a build chroot): the name is opened again, and the type asked after.
        return asked(::openat(at, name, flags));
    }
    return fd < 0 ? fail() : fd;
#else
    if (::fstatat(at, name, status, 0) != 0)
        return fail();
    if (!S_ISREG(status->st_mode))
        return notRegular;
    return asked(::openat(at, name, flags));
#endif
}

} // namespace

Found DiskDirectory::open(const QString &path, Entry entry, Opened *opened, Refusal *problem)
{
    // A file of the listed directory is reached through the directory that was listed, by
    // its name alone.
    const bool inDirectory = m_fd >= 0 && path.startsWith(m_prefix)
        && path.indexOf(QLatin1Char('/'), m_prefix.size()) < 0;
    const int at = inDirectory ? m_fd : AT_FDCWD;
    const QByteArray native
        = encodedName(inDirectory ? QStringView(path).mid(m_prefix.size()) : QStringView(path));
    // Looked at before it is opened, as QTranslator does: a device, a socket or a FIFO named
    // like a catalogue is never opened. What is looked at is what is opened: the name is
    // resolved once, to a descriptor that opens nothing for reading (O_PATH), whose type is
    // asked, and then that very file is opened for reading through it, so that no rename
    // between the look and the open can put a FIFO in its place.
    int error = 0;
    struct stat status;
    const int fd = openRegular(at, native.constData(), &error, &status);
    if (fd == notRegular) {
        if (entry == Entry::Unknown)
            return Found::Missing;
        *problem
            = { Refusal::Unreadable, QStringLiteral("%1 is no longer a regular file").arg(path) };
        return Found::Failed;
    }
    if (fd < 0) {
        if (error == EACCES || error == EPERM)
            return Found::NotAllowed;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
            return Found::Missing;
        *problem = { Refusal::Unreadable,
            QStringLiteral("%1 cannot be opened (%2)")
                .arg(path, QString::fromLocal8Bit(std::strerror(error))) };
        return Found::Failed;
    }
    opened->fd = fd;
    opened->id = { quint64(status.st_dev), quint64(status.st_ino) };
    opened->size = status.st_size;
    opened->mappable = mappable(opened->fd, status, at, native, inDirectory, entry);
    return Found::Read;
}

// A file that root alone can change is mapped rather than copied, if it lies where root alone
// can rename it (a link could point elsewhere) and on a file system whose owners the kernel
// keeps. Root reads every file anyway, and copies.
bool DiskDirectory::mappable(int fd, const struct ::stat &status, int at, const QByteArray &native,
    bool inDirectory, Entry entry)
{
    if (m_runAsRoot || status.st_uid != 0 || (status.st_mode & (S_IWGRP | S_IWOTH))
        || status.st_size == 0)
        return false;
    bool trustedPlace = false;
    if (inDirectory) {
        if (m_trusted < 0)
            m_trusted = changedByRootAlone(m_fd) ? 1 : 0;
        trustedPlace = m_trusted == 1;
    } else if (native.lastIndexOf('/') >= 0) {
        const int slash = native.lastIndexOf('/');
        const int parent = ::open(
            slash == 0 ? "/" : native.left(slash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const Closer closer { parent };
        trustedPlace = parent >= 0 && changedByRootAlone(parent);
    }
    const auto notALink = [&] {
        if (entry == Entry::RegularFile || entry == Entry::LinkToFile)
            return entry == Entry::RegularFile; // as listed, in a directory root alone changes
        struct stat link;
        return ::fstatat(at, native.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(link.st_mode);
    };
    return trustedPlace && notALink() && keptOwners(fd, quint64(status.st_dev));
}

// ownersKeptByKernel() of the file open at fd on device: a file on the directory's own device
// lies on its file system, which is asked once (a file mounted over an entry has a device of
// its own, and is asked itself).
bool DiskDirectory::keptOwners(int fd, quint64 device)
{
    if (m_keptOwners < 0 && m_fd >= 0) {
        struct stat status;
        if (::fstat(m_fd, &status) == 0) {
            m_device = quint64(status.st_dev);
            m_keptOwners = ownersKeptByKernel(m_fd) ? 1 : 0;
        }
    }
    if (m_keptOwners >= 0 && device == m_device)
        return m_keptOwners == 1;
    return ownersKeptByKernel(fd);
}

void DiskDirectory::close(Opened *opened)
{
    if (opened->fd >= 0)
        ::close(opened->fd);
    opened->fd = -1;
}

// Bytes of the one file that was opened, with no look at the path after. Reading rather than
// mapping means a file cut short meanwhile cannot fault the reader; only a file that root
// alone can change is mapped.
Refusal DiskDirectory::take(Opened *opened, const QString &path, CatalogueFile *file)
{
    const Closer closer { opened->fd };
    opened->fd = -1;
    const size_t size = size_t(opened->size);
    if (opened->mappable) {
        void *address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, closer.fd, 0);
        if (address != MAP_FAILED) {
            try {
                file->mapping = QSharedPointer<const FileMapping>::create(address, size);
            } catch (...) {
                ::munmap(address, size);
                throw;
            }
            file->bytes = QByteArray::fromRawData(static_cast<const char *>(address), int(size));
            return Refusal();
        }
    }
    QByteArray bytes(int(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(closer.fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return { Refusal::Unreadable, QStringLiteral("%1 cannot be read").arg(path) };
        if (n == 0)
            break; // cut short since the fstat: these are its bytes now
        done += n;
    }
    bytes.resize(int(done));
    file->bytes = bytes;
    return Refusal();
}

} // namespace corvessa
