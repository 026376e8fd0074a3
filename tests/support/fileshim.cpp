// SPDX-License-Identifier: BSD-3-Clause
// A shim, linked into a test, whose open(), openat() and fstat() stand in for the C library's in
// the whole process: it changes a file at the worst moment, so that the test can show what the
// library does when a file is replaced or cut short while it loads it, and it notes every
// path opened. Armed through the environment, read at every call:
//   CORVESSA_SHIM_TARGET  the path to watch
//   CORVESSA_SHIM_ACTION  "swap": right after the first open of the target succeeds, rename
//                         CORVESSA_SHIM_SOURCE over it;
//                         "truncate": right after the first fstat of a descriptor opened on
//                         the target (with O_PATH too, whose fstat is the look at the size
//                         that the read then relies on), cut the file to 40 bytes;
//                         "swap-on-check": right after the first look at the target's type (a
//                         statx() of it, as QFileInfo looks, an fstatat() of it, the listing of
//                         its directory, or an open with O_PATH, which opens nothing for
//                         reading), rename CORVESSA_SHIM_SOURCE over it.
// Each action happens once per target. corvessa_fileshim_opened() gives the paths opened since
// corvessa_fileshim_forget() (an O_PATH open is none), corvessa_fileshim_fifo_opens() how many
// opens of a FIFO for reading there were.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char armedFor[4096];
constexpr int maxNoted = 4096;
char noted[maxNoted][256];
int notedCount = 0;
int fifoOpens = 0;
bool done = false;
int watchedFd = -1;

const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Re-arms when the target changes.
const char *target()
{
    const char *path = env("CORVESSA_SHIM_TARGET");
    if (std::strcmp(path, armedFor) != 0) {
        std::snprintf(armedFor, sizeof armedFor, "%s", path);
        done = false;
        watchedFd = -1;
    }
    return path;
}

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void swapOnCheck(const char *path)
{
    const char *watched = target();
    if (done || !*watched || std::strcmp(path, watched) != 0
        || std::strcmp(env("CORVESSA_SHIM_ACTION"), "swap-on-check") != 0)
        return;
    done = true;
    std::rename(env("CORVESSA_SHIM_SOURCE"), watched);
}

void opened(const char *path, int fd, int flags)
{
    // A file opened again through a descriptor of /proc/self/fd is noted by its own path.
    char resolved[4096];
    if (std::strncmp(path, "/proc/self/fd/", 14) == 0) {
        const ssize_t length = ::readlink(path, resolved, sizeof resolved - 1);
        if (length > 0) {
            resolved[length] = 0;
            path = resolved;
        }
    }
#ifdef O_PATH
    if (flags & O_PATH) {
        if (fd >= 0)
            swapOnCheck(path);
        const char *watched = target();
        if (fd >= 0 && !done && *watched && std::strcmp(path, watched) == 0
            && std::strcmp(env("CORVESSA_SHIM_ACTION"), "truncate") == 0)
            watchedFd = fd;
        return;
    }
#endif
    if (fd >= 0) {
        struct stat status;
        static const auto realFstat = real<int (*)(int, struct stat *)>("fstat");
        if (realFstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
            ++fifoOpens;
    }
    if (fd >= 0 && notedCount < maxNoted)
        std::snprintf(noted[notedCount++], sizeof noted[0], "%s", path);
    const char *watched = target();
    if (fd < 0 || done || !*watched || std::strcmp(path, watched) != 0)
        return;
    if (std::strcmp(env("CORVESSA_SHIM_ACTION"), "swap") == 0) {
        done = true;
        std::rename(env("CORVESSA_SHIM_SOURCE"), watched);
    } else if (std::strcmp(env("CORVESSA_SHIM_ACTION"), "truncate") == 0) {
        watchedFd = fd;
    }
}

void statted(int fd)
{
    if (fd >= 0 && fd == watchedFd && !done) {
        done = true;
        // A file that cannot be cut leaves the test to find it whole and fail there.
        if (::truncate(armedFor, 40) != 0)
            std::perror("fileshim: truncate");
    }
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int corvessa_fileshim_active = 1;

__attribute__((visibility("default"))) void corvessa_fileshim_forget()
{
    notedCount = 0;
    fifoOpens = 0;
}

__attribute__((visibility("default"))) int corvessa_fileshim_fifo_opens()
{
    return fifoOpens;
}

// The index-th path opened since the last forget, or null.
__attribute__((visibility("default"))) const char *corvessa_fileshim_opened(int index)
{
    return index >= 0 && index < notedCount ? noted[index] : nullptr;
}

__attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto next = real<int (*)(const char *, int, ...)>("open");
    const int fd = next(path, flags, mode);
    opened(path, fd, flags);
    return fd;
}

__attribute__((visibility("default"))) int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto next = real<int (*)(const char *, int, ...)>("open64");
    const int fd = next(path, flags, mode);
    opened(path, fd, flags);
    return fd;
}

// The path dirfd and path name together, as the library opens and looks at the files of a
// directory it listed: the directory's own path with the name after it; into full.
const char *pathAt(int dirfd, const char *path, char *full, size_t size)
{
    if (path[0] == '/' || dirfd == AT_FDCWD)
        return path;
    char link[64];
    char directory[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    const ssize_t length = ::readlink(link, directory, sizeof directory - 1);
    if (length <= 0)
        return nullptr;
    directory[length] = 0;
    std::snprintf(full, size, "%s/%s", directory, path);
    return full;
}

// openat(), the path noted and watched as pathAt() writes it.
int openedAt(
    int (*next)(int, const char *, int, ...), int dirfd, const char *path, int flags, mode_t mode)
{
    const int fd = next(dirfd, path, flags, mode);
    char full[8192];
    if (const char *named = pathAt(dirfd, path, full, sizeof full))
        opened(named, fd, flags);
    return fd;
}

__attribute__((visibility("default"))) int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    return openedAt(next, dirfd, path, flags, mode);
}

__attribute__((visibility("default"))) int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    return openedAt(next, dirfd, path, flags, mode);
}

// A look at the path dirfd and path name.
void stattedAt(int dirfd, const char *path)
{
    char full[8192];
    if (const char *named = pathAt(dirfd, path, full, sizeof full))
        swapOnCheck(named);
}

__attribute__((visibility("default"))) int fstatat(
    int dirfd, const char *path, struct stat *status, int flags)
{
    static const auto next = real<int (*)(int, const char *, struct stat *, int)>("fstatat");
    const int result = next(dirfd, path, status, flags);
    if (result == 0)
        stattedAt(dirfd, path);
    return result;
}

__attribute__((visibility("default"))) int fstatat64(
    int dirfd, const char *path, struct stat64 *status, int flags)
{
    static const auto next = real<int (*)(int, const char *, struct stat64 *, int)>("fstatat64");
    const int result = next(dirfd, path, status, flags);
    if (result == 0)
        stattedAt(dirfd, path);
    return result;
}

__attribute__((visibility("default"))) int statx(
    int dirfd, const char *path, int flags, unsigned int mask, struct statx *status)
{
    static const auto next
        = real<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    const int result = next(dirfd, path, flags, mask, status);
    if (result == 0 && *path)
        stattedAt(dirfd, path);
    return result;
}

// A listing ends: each name it gave was looked at.
__attribute__((visibility("default"))) int closedir(DIR *dir)
{
    char link[64];
    char directory[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(dir));
    const ssize_t length = ::readlink(link, directory, sizeof directory - 1);
    const char *watched = target();
    if (length > 0 && *watched) {
        directory[length] = 0;
        const char *slash = std::strrchr(watched, '/');
        if (slash && size_t(slash - watched) == size_t(length)
            && std::strncmp(watched, directory, size_t(length)) == 0)
            swapOnCheck(watched);
    }
    static const auto next = real<int (*)(DIR *)>("closedir");
    return next(dir);
}

__attribute__((visibility("default"))) int fstat(int fd, struct stat *status)
{
    static const auto next = real<int (*)(int, struct stat *)>("fstat");
    const int result = next(fd, status);
    statted(fd);
    return result;
}

__attribute__((visibility("default"))) int fstat64(int fd, struct stat64 *status)
{
    static const auto next = real<int (*)(int, struct stat64 *)>("fstat64");
    const int result = next(fd, status);
    statted(fd);
    return result;
}

} // extern "C"
