// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierRenewal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// A watcher that has just taken its name may need a moment before it serves its object.
constexpr int RetryMilliseconds = 100;
constexpr int Tries = 50;

QDBusMessage watcherProperty(const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, WatcherPath, Properties,
                                                      QStringLiteral("Get"));
    get.setArguments({WatcherService, name});
    return get;
}

// The unique bus names of the connections Qt serves its tray icons on, one for each icon it made,
// named after the process and the icon's number. Known without asking the bus.
QStringList ownItemNames()
{
    QStringList names;
    for (int icon = 1;; ++icon) {
        const QDBusConnection connection(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(icon));
        if (!connection.isConnected())
            return names;
        names.append(connection.baseService());
    }
}

} // namespace

StatusNotifierRenewal::StatusNotifierRenewal(QObject *parent) : QObject(parent)
{
    // The same question Qt asks at start-up to choose between a StatusNotifierItem host and
    // XEmbed.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto *call = new QDBusPendingCallWatcher(
        bus.asyncCall(watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered"))), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            &StatusNotifierRenewal::watchIfIconWentToHost);
}

void StatusNotifierRenewal::watchIfIconWentToHost(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError() || !reply.value().variant().toBool())
        return;
    m_watcher.setConnection(QDBusConnection::sessionBus());
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_watcher.addWatchedService(WatcherService);
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        m_triesLeft = Tries;
        askForItems();
    });
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &StatusNotifierRenewal::askForItems);
}

void StatusNotifierRenewal::askForItems()
{
    --m_triesLeft;
    auto *call =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(watcherProperty(
                                        QStringLiteral("RegisteredStatusNotifierItems"))),
                                    this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &StatusNotifierRenewal::readItems);
}

void StatusNotifierRenewal::readItems(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        if (m_triesLeft > 0)
            m_retry.start();
        return;
    }
    const QStringList own = ownItemNames();
    for (const QString &item : reply.value().variant().toStringList()) {
        // Watchers list a bus name, some with the item's object path after it.
        if (own.contains(item.section(QLatin1Char('/'), 0, 0)))
            return;
    }
    for (const QString &name : own) {
        QDBusMessage add =
            QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                           QStringLiteral("RegisterStatusNotifierItem"));
        add.setArguments({name});
        QDBusConnection::sessionBus().call(add, QDBus::NoBlock);
    }
}
