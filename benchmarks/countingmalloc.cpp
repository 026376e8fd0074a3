// SPDX-License-Identifier: BSD-3-Clause
// The malloc family, counted: the executable's definitions take the place of glibc's for Qt
// and the library too, and hand the work on to glibc's own entry points. Qt allocates its
// strings and containers with malloc, so counting operator new alone would miss them.

#include "benchsupport.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

thread_local bench::HeapCount counts;

void *counted(void *p)
{
    if (p) {
        ++counts.allocations;
        counts.liveBytes += std::int64_t(malloc_usable_size(p));
    }
    return p;
}

} // namespace

bench::HeapCount bench::heapCount()
{
    return counts;
}

extern "C" {

void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *p, size_t size)
{
    const std::int64_t before = p ? std::int64_t(malloc_usable_size(p)) : 0;
    void *moved = __libc_realloc(p, size);
    if (!moved && size != 0)
        return nullptr; // p is left as it was
    counts.liveBytes -= before;
    return counted(moved);
}

void free(void *p)
{
    if (p)
        counts.liveBytes -= std::int64_t(malloc_usable_size(p));
    __libc_free(p);
}

void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = counted(__libc_memalign(alignment, size));
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"
