// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierRenewal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// A watcher that has just taken its name may need a moment before it serves its object.
constexpr int RetryMilliseconds = 100;
// Fifty questions 100 ms apart give a new watcher about five seconds, plus the time the calls
// take.
constexpr int Tries = 50;

QDBusMessage propertyOf(const QString &service, const QString &path, const QString &interface,
                        const QString &name)
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(service, path, Properties, QStringLiteral("Get"));
    get.setArguments({interface, name});
    return get;
}

// The watcher's interface bears the same name as its service, hence WatcherService twice.
QDBusMessage watcherProperty(const QString &name)
{
    return propertyOf(WatcherService, WatcherPath, WatcherService, name);
}

// The same question Qt asks at start-up to choose between a StatusNotifierItem host and XEmbed.
bool iconWentToStatusNotifierHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    const QDBusReply<QDBusVariant> reply =
        bus.call(watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered")));
    // An error reply counts as no host.
    return reply.isValid() && reply.value().variant().toBool();
}

// Compares process ids as the bus knows them. A name that has lost its owner gives an error reply,
// which counts as not ours.
bool ownedByThisProcess(const QString &service)
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(service);
    return pid.isValid() && pid.value() == static_cast<uint>(QCoreApplication::applicationPid());
}

} // namespace

StatusNotifierRenewal::StatusNotifierRenewal(QObject *parent) : QObject(parent)
{
    // Without a host at start-up nothing is connected, and the object stays idle for its whole
    // life.
    if (!iconWentToStatusNotifierHost())
        return;
    m_watcher.setConnection(QDBusConnection::sessionBus());
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_watcher.addWatchedService(WatcherService);
    // Fires whenever the watcher's name gains an owner, as after a restart of the desktop's panel;
    // each time the count of tries starts afresh.
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        m_triesLeft = Tries;
        askForItems();
    });
    // Single shot, because readItems() starts it again for each failed answer.
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &StatusNotifierRenewal::askForItems);
}

void StatusNotifierRenewal::askForItems()
{
    // Counted when asking, so the answer to the fiftieth question finds 0 left and readItems()
    // gives up.
    --m_triesLeft;
    auto *call =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(watcherProperty(
                                        QStringLiteral("RegisteredStatusNotifierItems"))),
                                    this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &StatusNotifierRenewal::readItems);
}

void StatusNotifierRenewal::readItems(QDBusPendingCallWatcher *call)
{
    // Deleted later, not here: this slot runs inside the call's own signal.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        if (m_triesLeft > 0)
            m_retry.start();
        return;
    }
    // One item of this process is enough: the icon is already listed, and offering it again is
    // needless. An entry such as ":1.42/StatusNotifierItem" is cut to ":1.42" before its owner is
    // looked up.
    for (const QString &item : reply.value().variant().toStringList()) {
        // Watchers list a bus name, some with the item's object path after it.
        if (ownedByThisProcess(item.section(QLatin1Char('/'), 0, 0)))
            return;
    }
    findOwnItem();
}

void StatusNotifierRenewal::findOwnItem()
{
    // Qt serves the icon on a connection of its own; asking each of this process's names
    // for the item finds it without blocking the loop that answers.
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QStringList names = bus.interface()->registeredServiceNames().value();
    // Only unique names, which start with a colon, are asked: each connection has exactly one,
    // while well-known names would lead to the same connections again. The shared session
    // connection is passed over because the icon is not served there. The owner is checked last,
    // as that costs a round trip to the bus.
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1Char(':')) || name == bus.baseService() ||
            !ownedByThisProcess(name))
            continue;
        auto *call = new QDBusPendingCallWatcher(
            bus.asyncCall(propertyOf(name, ItemPath, ItemInterface, QStringLiteral("Id"))), this);
        // The name is captured because offerIfItem() must pass it on to the watcher.
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, name](QDBusPendingCallWatcher *answer) { offerIfItem(name, answer); });
    }
}

void StatusNotifierRenewal::offerIfItem(const QString &service, QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // An error means that this connection serves no item at that path, which is expected of the
    // process's other connections.
    if (call->isError())
        return;
    QDBusMessage add = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                      QStringLiteral("RegisterStatusNotifierItem"));
    add.setArguments({service});
    // Sent without waiting for an answer, so the event loop is not held up.
    QDBusConnection::sessionBus().call(add, QDBus::NoBlock);
}
