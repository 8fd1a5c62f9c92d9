// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

class QDBusPendingCallWatcher;

// Tells a StatusNotifierWatcher that takes over the session bus's watcher name about the tray
// icon again once it answers, if it does not list the icon. Qt tells a new watcher once, the
// moment the name appears; a watcher that takes the name before it serves its object turns that
// call away, and hosts that start later would never show the icon. Every call to the bus is
// asynchronous, so a slow watcher never holds up the window.
class StatusNotifierRenewal : public QObject
{
    Q_OBJECT

public:
    // Does nothing unless the tray icon went to a StatusNotifierItem host at start-up, as Qt
    // decides then for good.
    explicit StatusNotifierRenewal(QObject *parent);

private:
    void watchIfIconWentToHost(QDBusPendingCallWatcher *call);
    void askForItems();
    void readItems(QDBusPendingCallWatcher *call);

    QDBusServiceWatcher m_watcher;
    QTimer m_retry;
    int m_triesLeft = 0;
};
