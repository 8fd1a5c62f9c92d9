// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program (LD_PRELOAD), stops it as a debugger's breakpoint would at the first
// call of the function that QUENDRA_PAUSE_AT names, so that a test can act at that point of its
// start-up and then let it go on (SIGCONT); or, at the first call of the one QUENDRA_SLOW_AT
// names, sleeps QUENDRA_SLOW_SECONDS as a start on a loaded machine would be slow there. Each
// function stands for a step:
//   flock   the lock is being taken
//   listen  the socket is bound, not yet listening; the application object is still to come
//   dlopen  the application object loads its platform plugin (libraries open themselves before
//           main(), so only a Qt plugin counts)
//   poll    the event loop's first turn, the window made (older GLib waits in poll, newer in
//           ppoll, so both count)

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void pauseAtFirst(const char *name)
{
    static std::atomic<bool> paused = false;
    const char *chosen = std::getenv("QUENDRA_PAUSE_AT");
    if (chosen && std::strcmp(chosen, name) == 0 && !paused.exchange(true))
        std::raise(SIGSTOP);
    static std::atomic<bool> slowed = false;
    const char *slow = std::getenv("QUENDRA_SLOW_AT");
    const char *seconds = std::getenv("QUENDRA_SLOW_SECONDS");
    if (slow && seconds && std::strcmp(slow, name) == 0 && !slowed.exchange(true))
        ::sleep(unsigned(std::atoi(seconds)));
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

int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto next =
        real<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    pauseAtFirst("poll");
    return next(fds, count, timeout, mask);
}
}
