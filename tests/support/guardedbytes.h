// SPDX-License-Identifier: BSD-3-Clause
// Bytes that end where an inaccessible page begins, so that reading one byte past them faults
// at once: in Qt, which no sanitizer instruments, as in the library, and in any build.
#ifndef CORVESSA_GUARDEDBYTES_H
#define CORVESSA_GUARDEDBYTES_H

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

class GuardedBytes
{
public:
    explicit GuardedBytes(const QByteArray &bytes)
        : GuardedBytes(reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()))
    {
    }

    GuardedBytes(const uchar *bytes, size_t size)
        : m_size(size)
    {
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t dataPages = (size + page - 1) / page;
        m_length = (dataPages + 1) * page;
        void *base
            = ::mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            qFatal("GuardedBytes: cannot map %zu bytes", m_length);
        m_base = static_cast<uchar *>(base);
        uchar *guard = m_base + dataPages * page;
        m_data = guard - size;
        if (size)
            std::memcpy(m_data, bytes, size);
        // Read-only, as a mapped file is, and nothing readable after the last byte.
        if (::mprotect(guard, page, PROT_NONE) != 0
            || (dataPages && ::mprotect(m_base, dataPages * page, PROT_READ) != 0))
            qFatal("GuardedBytes: mprotect failed");
    }

    ~GuardedBytes() { ::munmap(m_base, m_length); }
    GuardedBytes(const GuardedBytes &) = delete;
    GuardedBytes &operator=(const GuardedBytes &) = delete;

    const uchar *data() const { return m_data; }
    int size() const { return int(m_size); }

private:
    uchar *m_base = nullptr;
    uchar *m_data = nullptr;
    size_t m_size = 0;
    size_t m_length = 0;
};

#endif // CORVESSA_GUARDEDBYTES_H
