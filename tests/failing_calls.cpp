// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingCalls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *failing = nullptr;

bool fails(const char *name)
{
    if (!failing || std::strcmp(failing, name) != 0)
        return false;
    errno = EIO;
    return true;
}

// The C library's own function of that name.
template <class Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether open() takes a mode, as the C library decides it.
bool needsMode(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

// Only the opening of a folder fails, as the saver does it to sync the folder; files, and
// unnamed files made in a folder (O_TMPFILE, which holds O_DIRECTORY's bit), open as ever.
bool failsOpening(int flags)
{
    return (flags & O_DIRECTORY) && (flags & O_TMPFILE) != O_TMPFILE && fails("open");
}

using OpenCall = int (*)(const char *, int, ...);

// Fails the open where asked to, or passes it on with its mode when the flags say it has one.
int openOrFail(OpenCall next, const char *path, int flags, va_list arguments)
{
    const mode_t mode = needsMode(flags) ? va_arg(arguments, mode_t) : 0;
    return failsOpening(flags) ? -1 : next(path, flags, mode);
}

} // namespace

extern "C" {

void failCalls(const char *name)
{
    failing = name;
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return fails("fdatasync") ? -1 : next(fd);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    return fails("fsync") ? -1 : next(fd);
}

int open(const char *path, int flags, ...)
{
    static const auto next = real<OpenCall>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openOrFail(next, path, flags, arguments);
    va_end(arguments);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    static const auto next = real<OpenCall>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openOrFail(next, path, flags, arguments);
    va_end(arguments);
    return fd;
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return fails("rename") ? -1 : next(from, to);
}
}
