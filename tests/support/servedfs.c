// SPDX-License-Identifier: BSD-3-Clause
// A FUSE server for the tests: it shows the files of one flat directory, read-only, and lets a
// test choose what a server may choose and bindfs does not let it: the inode number a file
// reports, and how long a read of a file takes.
//
//   corvessa-servedfs SOURCE [--inode NAME=NUMBER]... [--stall NAME=MILLISECONDS]... -- FUSE-ARGS
//
// FUSE-ARGS are libfuse's own (the mount point, -o allow_other, -f, ...). Without -f the server
// goes into the background once the mount is up, so the caller may use it when this returns.

#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { maxRules = 16 };

struct Rule
{
    char name[256];
    unsigned long long value;
};

static const char *source;
static struct Rule inodes[maxRules], stalls[maxRules];
static int inodeCount, stallCount;

static const struct Rule *ruleFor(const struct Rule *rules, int count, const char *path)
{
    for (int i = 0; i < count; ++i) {
        if (strcmp(rules[i].name, path + 1) == 0)
            return &rules[i];
    }
    return NULL;
}

// The file of SOURCE that PATH ("/" or "/name") shows; no subdirectories.
static int sourcePath(const char *path, char *out, size_t size)
{
    if (strchr(path + 1, '/'))
        return -ENOENT;
    if (snprintf(out, size, "%s%s", source, path) >= (int)size)
        return -ENAMETOOLONG;
    return 0;
}

static int servedGetattr(const char *path, struct stat *status, struct fuse_file_info *info)
{
    (void)info;
    char real[4096];
    int problem = sourcePath(path, real, sizeof real);
    if (problem)
        return problem;
    if (lstat(real, status) != 0)
        return -errno;
    const struct Rule *inode = ruleFor(inodes, inodeCount, path);
    if (inode)
        status->st_ino = inode->value;
    status->st_mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    return 0;
}

static int servedReaddir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset,
    struct fuse_file_info *info, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)info;
    (void)flags;
    if (strcmp(path, "/") != 0)
        return -ENOTDIR;
    DIR *dir = opendir(source);
    if (!dir)
        return -errno;
    for (struct dirent *entry; (entry = readdir(dir));)
        fill(buffer, entry->d_name, NULL, 0, 0);
    closedir(dir);
    return 0;
}

static int servedOpen(const char *path, struct fuse_file_info *info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    char real[4096];
    int problem = sourcePath(path, real, sizeof real);
    if (problem)
        return problem;
    const int fd = open(real, O_RDONLY);
    if (fd < 0)
        return -errno;
    info->fh = (uint64_t)fd;
    // The kernel's page cache would answer later reads without asking: every read comes here.
    info->direct_io = 1;
    return 0;
}

static int servedRead(const char *path, char *buffer, size_t size, off_t offset,
    struct fuse_file_info *info)
{
    const struct Rule *stall = ruleFor(stalls, stallCount, path);
    if (stall) {
        const struct timespec wait
            = { (time_t)(stall->value / 1000), (long)(stall->value % 1000) * 1000000L };
        nanosleep(&wait, NULL);
    }
    const ssize_t read = pread((int)info->fh, buffer, size, offset);
    return read < 0 ? -errno : (int)read;
}

static int servedRelease(const char *path, struct fuse_file_info *info)
{
    (void)path;
    close((int)info->fh);
    return 0;
}

static void *servedInit(struct fuse_conn_info *connection, struct fuse_config *config)
{
    (void)connection;
    // The inode numbers getattr gives are the ones the kernel reports.
    config->use_ino = 1;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    return NULL;
}

static const struct fuse_operations operations = {
    .getattr = servedGetattr,
    .open = servedOpen,
    .read = servedRead,
    .release = servedRelease,
    .readdir = servedReaddir,
    .init = servedInit,
};

static int addRule(struct Rule *rules, int *count, const char *text)
{
    const char *equals = strrchr(text, '=');
    if (!equals || *count == maxRules || (size_t)(equals - text) >= sizeof rules->name)
        return 0;
    memcpy(rules[*count].name, text, (size_t)(equals - text));
    rules[*count].name[equals - text] = '\0';
    rules[*count].value = strtoull(equals + 1, NULL, 10);
    ++*count;
    return 1;
}

int main(int argc, char **argv)
{
    int at = 1;
    if (at < argc)
        source = realpath(argv[at++], NULL);
    for (; at + 1 < argc && strcmp(argv[at], "--") != 0; at += 2) {
        const int added = strcmp(argv[at], "--inode") == 0
            ? addRule(inodes, &inodeCount, argv[at + 1])
            : strcmp(argv[at], "--stall") == 0 ? addRule(stalls, &stallCount, argv[at + 1]) : 0;
        if (!added)
            break;
    }
    if (!source || at >= argc || strcmp(argv[at], "--") != 0) {
        fprintf(stderr,
            "usage: %s SOURCE [--inode NAME=NUMBER]... [--stall NAME=MS]... -- FUSE-ARGS\n",
            argv[0]);
        return 2;
    }
    argv[at] = argv[0];
    return fuse_main(argc - at, argv + at, &operations, NULL);
}
