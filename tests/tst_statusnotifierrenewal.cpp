// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierRenewal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <limits>
#include <memory>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// A StatusNotifierWatcher on a connection of its own, as a panel's would be in its own process.
// It writes each property read and each registration to `log`; until `refusingMs` have passed it
// turns every call away, as a watcher does that takes its name before it serves its object (the
// first of those calls is logged, the rest of the run of them not, as their number is the
// machine's speed).
class FakeWatcher : public QDBusVirtualObject
{
public:
    FakeWatcher(QStringList &log, bool hostRegistered, QStringList items, int refusingMs)
        : m_log(log), m_hostRegistered(hostRegistered), m_items(std::move(items)),
          m_refusingMs(refusingMs)
    {
        m_started.start();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (m_started.elapsed() < m_refusingMs) {
            if (!m_refused)
                m_log.append(QStringLiteral("turned away"));
            m_refused = true;
            ++m_refusals;
            connection.send(message.createErrorReply(QDBusError::UnknownObject,
                                                     QStringLiteral("not served yet")));
            return true;
        }
        const QList<QVariant> arguments = message.arguments();
        if (message.member() == QLatin1String("Get")) {
            const QString property = arguments.value(1).toString();
            m_log.append(QStringLiteral("get ") + property);
            const QVariant value = property == QLatin1String("IsStatusNotifierHostRegistered")
                                       ? QVariant(m_hostRegistered)
                                       : QVariant(m_items);
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.member() == QLatin1String("RegisterStatusNotifierItem")) {
            m_log.append(QStringLiteral("register ") + arguments.value(0).toString());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    QString introspect(const QString &) const override { return {}; }

    int refusals() const { return m_refusals; }

private:
    QStringList &m_log;
    const bool m_hostRegistered;
    const QStringList m_items;
    const int m_refusingMs;
    QElapsedTimer m_started;
    bool m_refused = false;
    int m_refusals = 0;
};

// One watcher process: its connection, its object and its name, given up when it ends.
class WatcherProcess
{
public:
    WatcherProcess(const QString &connectionName, QStringList &log, bool hostRegistered,
                   const QStringList &items, int refusingMs = 0)
        : m_name(connectionName), m_watcher(log, hostRegistered, items, refusingMs)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name);
        m_serving = bus.registerVirtualObject(WatcherPath, &m_watcher) &&
                    bus.registerService(WatcherService);
        m_uniqueName = bus.baseService();
    }
    ~WatcherProcess() { QDBusConnection::disconnectFromBus(m_name); }

    bool serving() const { return m_serving; }
    const QString &uniqueName() const { return m_uniqueName; }
    int refusals() const { return m_watcher.refusals(); }

private:
    const QString m_name;
    FakeWatcher m_watcher;
    bool m_serving = false;
    QString m_uniqueName;
};

// The connection Qt serves its first tray icon on, named as Qt names it.
QString itemConnectionName()
{
    return QStringLiteral("org.kde.StatusNotifierItem-%1-1")
        .arg(QCoreApplication::applicationPid());
}

// Lets every message already on its way between the program's connection and the watcher
// arrive and be handled, a step of the exchange at a time: a peer's answer to a ping comes after
// all that peer sent and received before it.
void settle(const QString &watcher)
{
    for (int step = 0; step < 8; ++step) {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            watcher, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping")));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The tray icon registered again with a StatusNotifierWatcher that restarts, on a session bus of
// the test's own.
class TestStatusNotifierRenewal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void registersWithARestartedWatcher_data();
    void registersWithARestartedWatcher();
    void givesUpOnAWatcherThatNeverServes();

private:
    QProcess m_bus;
    QString m_ownItem;
};

void TestStatusNotifierRenewal::initTestCase()
{
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted())
        QSKIP("not installed: dbus-daemon");
    QVERIFY(m_bus.waitForReadyRead(30000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the first use of the session bus, which Qt connects to once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestStatusNotifierRenewal::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QDBusConnection::sessionBus().name());
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestStatusNotifierRenewal::init()
{
    const QDBusConnection item =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, itemConnectionName());
    QVERIFY(item.isConnected());
    m_ownItem = item.baseService();
}

void TestStatusNotifierRenewal::cleanup()
{
    QDBusConnection::disconnectFromBus(itemConnectionName());
}

void TestStatusNotifierRenewal::registersWithARestartedWatcher_data()
{
    // "%1" in a listed item stands for the icon's bus name. The log holds what the watchers saw:
    // at start-up, then from the watcher that took over.
    QTest::addColumn<bool>("hostAtStart");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("refusingMs");
    QTest::addColumn<QStringList>("expected");
    const QString host = QStringLiteral("get IsStatusNotifierHostRegistered");
    const QString items = QStringLiteral("get RegisteredStatusNotifierItems");
    QTest::newRow("the new watcher lists nothing: registered")
        << true << QStringList() << 0 << QStringList{host, items, "register %1"};
    QTest::newRow("it lists the icon by its bus name: left alone")
        << true << QStringList{"%1"} << 0 << QStringList{host, items};
    QTest::newRow("it lists the icon with its object path: left alone")
        << true << QStringList{"%1/StatusNotifierItem"} << 0 << QStringList{host, items};
    QTest::newRow("it lists only another program's icon: registered")
        << true << QStringList{":1.9999/StatusNotifierItem"} << 0
        << QStringList{host, items, "register %1"};
    QTest::newRow("no host at start-up, so the icon went to XEmbed: nothing asked")
        << false << QStringList() << 0 << QStringList{host};
    // Asked again until it answers, and then nothing more.
    QTest::newRow("it serves only a while after taking its name: asked until it answers")
        << true << QStringList() << 1000 << QStringList{host, "turned away", items, "register %1"};
}

void TestStatusNotifierRenewal::registersWithARestartedWatcher()
{
    QFETCH(bool, hostAtStart);
    QFETCH(QStringList, listed);
    QFETCH(int, refusingMs);
    QFETCH(QStringList, expected);
    listed.replaceInStrings(QStringLiteral("%1"), m_ownItem);
    expected.replaceInStrings(QStringLiteral("%1"), m_ownItem);

    QStringList log;
    QObject owner;
    auto first = std::make_unique<WatcherProcess>(QStringLiteral("first watcher"), log, hostAtStart,
                                                  QStringList());
    QVERIFY(first->serving());
    auto *renewal = new StatusNotifierRenewal(&owner);
    settle(first->uniqueName());
    QCOMPARE(log, QStringList{expected.first()});

    first.reset();
    WatcherProcess second(QStringLiteral("second watcher"), log, true, listed, refusingMs);
    QVERIFY(second.serving());
    QTRY_COMPARE(log, expected);
    settle(second.uniqueName());
    // Long enough for a retry that kept coming to show.
    if (refusingMs > 0)
        QTest::qWait(300);
    settle(second.uniqueName());
    QCOMPARE(log, expected);
    // Every question's call is let go once it is answered.
    QVERIFY(renewal->findChildren<QDBusPendingCallWatcher *>().isEmpty());
}

// Fifty tries a tenth of a second apart, and then no more.
void TestStatusNotifierRenewal::givesUpOnAWatcherThatNeverServes()
{
    QStringList log;
    QObject owner;
    auto first =
        std::make_unique<WatcherProcess>(QStringLiteral("first watcher"), log, true, QStringList());
    QVERIFY(first->serving());
    new StatusNotifierRenewal(&owner);
    settle(first->uniqueName());
    first.reset();
    WatcherProcess second(QStringLiteral("second watcher"), log, true, QStringList(),
                          std::numeric_limits<int>::max());
    QVERIFY(second.serving());
    QTRY_COMPARE_WITH_TIMEOUT(second.refusals(), 50, 60000);
    // Time for a fifty-first try to come, were there one.
    QTest::qWait(500);
    settle(second.uniqueName());
    QCOMPARE(second.refusals(), 50);
}

QTEST_GUILESS_MAIN(TestStatusNotifierRenewal)
#include "tst_statusnotifierrenewal.moc"
