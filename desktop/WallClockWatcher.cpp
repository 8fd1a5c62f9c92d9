// SPDX-License-Identifier: GPL-3.0-or-later
#include "WallClockWatcher.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#endif

WallClockWatcher::WallClockWatcher(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatcher::readCancelled);
    arm();
#endif
}

WallClockWatcher::~WallClockWatcher()
{
#ifdef Q_OS_LINUX
    // A notifier must never watch a closed descriptor, which the next open may reuse.
    delete m_notifier;
    if (m_fd >= 0)
        close(m_fd);
#endif
}

void WallClockWatcher::arm()
{
#ifdef Q_OS_LINUX
    // An expiry that never comes: the timer exists only to be cancelled by a clock change.
    itimerspec never = {};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr);
#endif
}

void WallClockWatcher::readCancelled()
{
#ifdef Q_OS_LINUX
    std::uint64_t expirations = 0;
    if (read(m_fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
        arm();
        emit clockSet();
    }
#endif
}
