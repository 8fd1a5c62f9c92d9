// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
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

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return fails("rename") ? -1 : next(from, to);
}
}
