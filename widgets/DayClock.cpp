// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayClock.h"

#include "WallClockWatcher.h"

#include <QTimer>

#include <algorithm>

DayClock::DayClock(QObject *parent, Now now)
    : QObject(parent), m_now(std::move(now)), m_midnight(new QTimer(this))
{
    m_midnight->setSingleShot(true);
    // A coarse timer may fire minutes early on a wait of hours.
    m_midnight->setTimerType(Qt::PreciseTimer);
    connect(m_midnight, &QTimer::timeout, this, &DayClock::check);
    connect(new WallClockWatcher(this), &WallClockWatcher::clockSet, this, &DayClock::check);
    check();
}

void DayClock::check()
{
    const QDateTime now = m_now();
    // startOfDay, not 00:00: some time zones skip midnight when summer time begins.
    const qint64 untilTomorrow = now.msecsTo(now.date().addDays(1).startOfDay());
    m_midnight->start(int(std::clamp<qint64>(untilTomorrow, 0, 2 * 24 * 60 * 60 * 1000)));
    if (now.date() != m_today) {
        const bool first = m_today.isNull();
        m_today = now.date();
        if (!first)
            emit dayChanged(m_today);
    }
}
