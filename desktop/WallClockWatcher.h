// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the wall clock is set or jumps, a wake-up from suspend included, without any
// periodic wake-up. On Linux through a timer file descriptor that the kernel cancels on such a
// change; elsewhere it never tells.
class WallClockWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WallClockWatcher(QObject *parent = nullptr);
    ~WallClockWatcher() override;

signals:
    void clockSet();

private:
    void arm();
    void readCancelled();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
