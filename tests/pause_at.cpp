// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program (LD_PRELOAD), stops it as a debugger's breakpoint would at the first
// call of the function that QUENDRA_PAUSE_AT names, so that a test can act at that point of its
// start-up and then let it go on (SIGCONT). Each function stands for a step:
//   dlopen  the application object loads its platform plugin, before the lock is taken (libraries
//           open themselves before main(), so only a Qt plugin counts)
//   flock   the lock is being taken
//   listen  the socket is bound, the forms are still to come
//   poll    the event loop's first turn, the window made

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>

namespace {

void pauseAtFirst(const char *name)
{
    static std::atomic<bool> paused = false;
    const char *chosen = std::getenv("QUENDRA_PAUSE_AT");
    if (chosen && std::strcmp(chosen, name) == 0 && !paused.exchange(true))
        std::raise(SIGSTOP);
}

template <class Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void *dlopen(const char *file, int mode)
{
    static const auto next = real<void *(*)(const char *, int)>("dlopen");
    if (file && std::strstr(file, "/plugins/"))
        pauseAtFirst("dlopen");
    return next(file, mode);
}

int flock(int fd, int operation)
{
    static const auto next = real<int (*)(int, int)>("flock");
    pauseAtFirst("flock");
    return next(fd, operation);
}

int listen(int fd, int backlog)
{
    static const auto next = real<int (*)(int, int)>("listen");
    pauseAtFirst("listen");
    return next(fd, backlog);
}

int poll(pollfd *fds, nfds_t count, int timeout)
{
    static const auto next = real<int (*)(pollfd *, nfds_t, int)>("poll");
    pauseAtFirst("poll");
    return next(fds, count, timeout);
}
}
