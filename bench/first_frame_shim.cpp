// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under measurement (LD_PRELOAD), never linked into one: it takes the
// place of QBackingStore::flush, which Qt Widgets calls to put a painted window on screen, and
// marks the first flush of the measured window once the X server has taken it.
//   FIRST_FRAME_EXIT=1  ends the process there, so that callgrind counts exec → first frame;
//   FIRST_FRAME_FD=N    writes the CLOCK_MONOTONIC time of that moment, in ns, to descriptor N.
// The measured window is the first one kept on top: the calendar, and the floors' one window.
#include <QBackingStore>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);

bool marked = false;

void waitForTheServer()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void markFirstFrame()
{
    waitForTheServer();
    if (const char *fd = std::getenv("FIRST_FRAME_FD")) {
        timespec time{};
        clock_gettime(CLOCK_MONOTONIC, &time);
        const std::int64_t ns = std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
        if (write(std::atoi(fd), &ns, sizeof ns) != sizeof ns)
            _exit(3);
    }
    if (std::getenv("FIRST_FRAME_EXIT"))
        _exit(0);
}

} // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    static const auto real = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    real(this, region, window, offset);
    QWindow *shown = window ? window : this->window();
    if (!marked && shown && shown->flags().testFlag(Qt::WindowStaysOnTopHint)) {
        marked = true;
        markFirstFrame();
    }
}
