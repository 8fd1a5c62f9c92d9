// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosedInput.h"
#include "OpenDescriptors.h"
#include "OtherInstance.h"
#include "SingleInstance.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A client that connects and sends what it is given, or nothing.
class RawClient
{
public:
    explicit RawClient(const QString &socketPath)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path);
        connected =
            fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd); }

    bool send(const QByteArray &bytes) const
    {
        return ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
    }
    // True once the other end has closed the connection.
    bool hungUp() const
    {
        char byte;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

    int fd;
    bool connected;
};

QString name(const char *kind)
{
    return QStringLiteral("quendra-%1.%2").arg(::geteuid()).arg(QLatin1String(kind));
}

// The start's own part once it is to run: its claim, then the answering an event loop does.
bool runsFirst(SingleInstance &instance)
{
    if (instance.claim() != SingleInstance::Claim::Run)
        return false;
    instance.startAnswering();
    return true;
}

} // namespace

Q_DECLARE_METATYPE(OtherInstance::Then)
Q_DECLARE_METATYPE(SingleInstance::Claim)
Q_DECLARE_METATYPE(std::optional<OtherInstance::Then>)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondStartAsksTheFirstToShow();
    void filesArePrivateToTheUser_data();
    void filesArePrivateToTheUser();
    void otherBytesChangeNothing_data();
    void otherBytesChangeNothing();
    void anyLockLeftBehindIsTakenOver_data();
    void anyLockLeftBehindIsTakenOver();
    void oldLockOfARunningInstanceHolds();
    void runningInstanceIsWaitedForStoppedOneTakenOver_data();
    void runningInstanceIsWaitedForStoppedOneTakenOver();
    void unansweredStartSaysHowLongItWaited_data();
    void unansweredStartSaysHowLongItWaited();
    void holdersThatEndWhileAskedLeaveTheLock_data();
    void holdersThatEndWhileAskedLeaveTheLock();
    void startLeavesNothingOpen_data();
    void startLeavesNothingOpen();
    void takenOverSocketIsAskedOnceTheLockIsFree_data();
    void takenOverSocketIsAskedOnceTheLockIsFree();
    void brokenRuntimeFolderFallsBack_data();
    void brokenRuntimeFolderFallsBack();
    void withNoUsableFolderTheStartGoesOn();
    void silentConnectionIsClosed();
    void connectionClosedAtOnceIsLetGoAtOnce();
    void connectionOnDescriptorZeroIsServed();
    void manySilentConnectionsDoNotDeafen();
    void runningOutOfDescriptorsDoesNotDeafen();
    void endOfRunRemovesLockAndSocket();
    void exitWithoutUnwindingRemovesLockAndSocket();

private:
    // A later start in this process, run on a thread of its own so that the first one's event
    // loop can answer it; true when it was answered.
    bool secondStartIsAnswered();
    void secondStartIsHeardBy(SingleInstance &first);
    QString runtimePath(const char *kind) const { return QDir(runtime).filePath(name(kind)); }
    QString fallbackPath(const char *kind) const { return QDir(fallback).filePath(name(kind)); }
    QStringList folders() const { return {runtime, fallback}; }

    std::unique_ptr<QTemporaryDir> top;
    QString runtime;
    QString fallback;
};

void TestSingleInstance::init()
{
    top = std::make_unique<QTemporaryDir>();
    QVERIFY(top->isValid());
    runtime = top->filePath(QStringLiteral("runtime"));
    fallback = top->filePath(QStringLiteral("fallback"));
    QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

bool TestSingleInstance::secondStartIsAnswered()
{
    std::atomic<bool> done = false;
    auto claim = SingleInstance::Claim::Run;
    std::thread second([&] {
        SingleInstance instance(folders());
        claim = instance.claim();
        done = true;
    });
    while (!done)
        QTest::qWait(5);
    second.join();
    return claim == SingleInstance::Claim::AnotherShown;
}

void TestSingleInstance::secondStartIsHeardBy(SingleInstance &first)
{
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    QVERIFY(secondStartIsAnswered());
    QCOMPARE(shown.count(), 1);
}

void TestSingleInstance::secondStartAsksTheFirstToShow()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    secondStartIsHeardBy(first);
}

void TestSingleInstance::filesArePrivateToTheUser_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("socket") << QByteArray("socket");
    QTest::newRow("lock") << QByteArray("lock");
}

void TestSingleInstance::filesArePrivateToTheUser()
{
    QFETCH(QByteArray, kind);
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFileInfo::exists(runtimePath(kind.constData())));
    QCOMPARE(QFileInfo(runtimePath(kind.constData())).permissions() & others, QFile::Permissions());
}

void TestSingleInstance::otherBytesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("other words") << QByteArray("hello, world\n");
    QTest::newRow("request and more") << QByteArray("quendra-show\nrm -rf /\n");
    QTest::newRow("request without its line end, then more") << QByteArray("quendra-showx");
    QTest::newRow("binary") << QByteArray("\x00\xff\x10quendra", 10);
}

void TestSingleInstance::otherBytesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    RawClient client(runtimePath("socket"));
    QVERIFY(client.connected);
    QVERIFY(client.send(bytes));
    // The running instance hangs up on what it does not know, before the silence limit.
    QTRY_VERIFY_WITH_TIMEOUT(client.hungUp(), 1000);
    QCOMPARE(shown.count(), 0);

    // And still answers the real request afterwards.
    secondStartIsHeardBy(first);
}

void TestSingleInstance::anyLockLeftBehindIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::newRow("garbage") << QByteArray("garbage\nnot a pid\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x00", 5) << false;
    QTest::newRow("a folder") << QByteArray() << true;
    QTest::newRow("a dead pid") << "2147483646\nquendra\n" + host + "\n" << false;
    QTest::newRow("a live pid of another program")
        << QByteArray::number(::getppid()) + "\nbash\n" + host + "\n"
        << false;
}

void TestSingleInstance::anyLockLeftBehindIsTakenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    if (isFolder) {
        QVERIFY(QDir().mkdir(runtimePath("lock")));
    } else {
        QFile lock(runtimePath("lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QCOMPARE(lock.write(content), content.size());
    }
    // And a socket that nobody listens on any more.
    {
        RawClient unbound(QString{});
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(runtimePath("socket")).constData(),
                 sizeof address.sun_path);
        QCOMPARE(::bind(unbound.fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }

    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    secondStartIsHeardBy(first);
}

void TestSingleInstance::oldLockOfARunningInstanceHolds()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    QFile lock(runtimePath("lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                             QFileDevice::FileModificationTime));
    lock.close();
    secondStartIsHeardBy(first);
}

void TestSingleInstance::runningInstanceIsWaitedForStoppedOneTakenOver_data()
{
    using Then = OtherInstance::Then;
    QTest::addColumn<Then>("then");
    QTest::addColumn<SingleInstance::Claim>("claim");
    const auto shown = SingleInstance::Claim::AnotherShown;
    const auto run = SingleInstance::Claim::Run;
    QTest::newRow("answers late") << Then::AnswersLate << shown;
    QTest::newRow("listens late") << Then::ListensLate << shown;
    QTest::newRow("stopped while listening") << Then::Stops << run;
    QTest::newRow("stopped before listening") << Then::StopsFirst << run;
    QTest::newRow("runs but never answers")
        << Then::Hangs << SingleInstance::Claim::AnotherUnanswered;
    QTest::newRow("runs but answers something else")
        << Then::Misanswers << SingleInstance::Claim::AnotherUnanswered;
}

void TestSingleInstance::runningInstanceIsWaitedForStoppedOneTakenOver()
{
    QFETCH(OtherInstance::Then, then);
    QFETCH(SingleInstance::Claim, claim);
    // Later than an instance that cannot be looked at is waited for, well within the patience
    // for one that runs; "never" outlasts that patience.
    constexpr int LateMs = 1000;
    const Patience patience{std::chrono::milliseconds(200), std::chrono::milliseconds(3000)};
    OtherInstance other(QFile::encodeName(runtimePath("lock")),
                        QFile::encodeName(runtimePath("socket")), then, LateMs);
    QVERIFY(other.ready());
    if (claim == SingleInstance::Claim::Run)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is stopped")));
    if (claim == SingleInstance::Claim::AnotherUnanswered)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has not answered")));

    const int descriptors = openDescriptors();
    SingleInstance later(folders(), patience);
    QCOMPARE(later.claim(), claim);
    // A start that leaves the window to the other keeps none of the connections it tried.
    if (claim != SingleInstance::Claim::Run)
        QCOMPARE(openDescriptors(), descriptors);
    if (claim == SingleInstance::Claim::AnotherShown) {
        // Asked once, not once for each try while it was slow.
        QCOMPARE(other.requestsAnswered(), 1);
    } else if (claim == SingleInstance::Claim::Run) {
        later.startAnswering();
        secondStartIsHeardBy(later);
    } else {
        // No second instance: the socket is still the other's alone.
        QVERIFY(QFileInfo(runtimePath("socket")).exists());
        RawClient client(runtimePath("socket"));
        QVERIFY(client.connected);
        QVERIFY(!client.hungUp());
    }
}

void TestSingleInstance::unansweredStartSaysHowLongItWaited_data()
{
    QTest::addColumn<int>("patienceMs");
    QTest::addColumn<QString>("seconds");
    // Said to a tenth of a second, rounded to the nearest: just past a half rounds up.
    QTest::newRow("1.051 s") << 1051 << QStringLiteral("1.1");
    QTest::newRow("0.6 s") << 600 << QStringLiteral("0.6");
}

// The user who sees no window learns how long the start waited for the one that runs.
void TestSingleInstance::unansweredStartSaysHowLongItWaited()
{
    QFETCH(int, patienceMs);
    QFETCH(QString, seconds);
    OtherInstance other(QFile::encodeName(runtimePath("lock")),
                        QFile::encodeName(runtimePath("socket")), OtherInstance::Then::Hangs, 0);
    QVERIFY(other.ready());
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("the running instance at \"%1\" has "
                                                        "not answered within %2 s;")
                                             .arg(QRegularExpression::escape(runtimePath("socket")),
                                                  QRegularExpression::escape(seconds))));
    SingleInstance later(folders(),
                         {std::chrono::milliseconds(200), std::chrono::milliseconds(patienceMs)});
    QCOMPARE(later.claim(), SingleInstance::Claim::AnotherUnanswered);
}

void TestSingleInstance::holdersThatEndWhileAskedLeaveTheLock_data()
{
    using Then = OtherInstance::Then;
    QTest::addColumn<Then>("then");
    QTest::addColumn<int>("holders");
    QTest::newRow("one that quits") << Then::EndsLate << 1;
    QTest::newRow("one that is killed") << Then::DiesLate << 1;
    // The second waits for the lock and so takes it as the first ends, before this start can.
    QTest::newRow("two, one after the other") << Then::DiesLate << 2;
}

// Instances that end while this start asks them, before they answer: once they are gone, this
// start takes the lock as if it had been first, without waiting for one it cannot see.
void TestSingleInstance::holdersThatEndWhileAskedLeaveTheLock()
{
    QFETCH(OtherInstance::Then, then);
    QFETCH(int, holders);
    constexpr int LateMs = 300;
    std::vector<std::unique_ptr<OtherInstance>> others;
    for (int i = 0; i < holders; ++i) {
        others.push_back(std::make_unique<OtherInstance>(QFile::encodeName(runtimePath("lock")),
                                                         QFile::encodeName(runtimePath("socket")),
                                                         then, LateMs));
        QVERIFY(others.back()->ready());
    }
    QTest::failOnWarning(QRegularExpression(QStringLiteral("starting anyway")));
    SingleInstance later(folders());
    QCOMPARE(later.claim(), SingleInstance::Claim::Run);
    QFile lock(runtimePath("lock"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), -1);
    QCOMPARE(errno, EWOULDBLOCK);
}

void TestSingleInstance::startLeavesNothingOpen_data()
{
    using Then = OtherInstance::Then;
    // Null: no other instance.
    QTest::addColumn<std::optional<Then>>("before");
    QTest::addColumn<bool>("inputClosed");
    QTest::newRow("alone") << std::optional<Then>() << false;
    // Then the lock, and each file this start opens after it, may be descriptor 0.
    QTest::newRow("alone, standard input closed") << std::optional<Then>() << true;
    QTest::newRow("after one that quits, standard input closed")
        << std::optional<Then>(Then::EndsLate) << true;
    QTest::newRow("after one that is killed, standard input closed")
        << std::optional<Then>(Then::DiesLate) << true;
}

// A start that ran, however it got the lock, leaves no file and no descriptor once it goes.
void TestSingleInstance::startLeavesNothingOpen()
{
    QFETCH(std::optional<OtherInstance::Then>, before);
    QFETCH(bool, inputClosed);
    std::optional<OtherInstance> other;
    if (before) {
        other.emplace(QFile::encodeName(runtimePath("lock")),
                      QFile::encodeName(runtimePath("socket")), *before, 300);
        QVERIFY(other->ready());
    }
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("starting anyway|cannot use")));
    const QStringList descriptors = openDescriptorNames();
    {
        SingleInstance first(folders());
        QVERIFY(runsFirst(first));
        QVERIFY(QFileInfo::exists(runtimePath("lock")));
        QVERIFY(QFileInfo::exists(runtimePath("socket")));
    }
    QVERIFY(!QFileInfo::exists(runtimePath("lock")));
    QVERIFY(!QFileInfo::exists(runtimePath("socket")));
    QCOMPARE(openDescriptorNames(), descriptors);
    if (inputClosed)
        QCOMPARE(::fcntl(0, F_GETFD), -1);
}

void TestSingleInstance::takenOverSocketIsAskedOnceTheLockIsFree_data()
{
    using Then = OtherInstance::Then;
    QTest::addColumn<Then>("then");
    QTest::newRow("stopped while listening") << Then::Stops;
    QTest::newRow("stopped before listening") << Then::StopsFirst;
}

// The start that took the socket over from a stopped instance listens without the lock; once
// that instance is gone, a later start gets the lock and must still find the one that runs.
void TestSingleInstance::takenOverSocketIsAskedOnceTheLockIsFree()
{
    QFETCH(OtherInstance::Then, then);
    std::optional<OtherInstance> stopped(std::in_place, QFile::encodeName(runtimePath("lock")),
                                         QFile::encodeName(runtimePath("socket")), then, 0);
    QVERIFY(stopped->ready());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is stopped")));
    SingleInstance taker(folders(),
                         {std::chrono::milliseconds(200), std::chrono::milliseconds(3000)});
    QVERIFY(runsFirst(taker));
    stopped.reset();
    secondStartIsHeardBy(taker);
    // The one asked keeps its socket; the later start let its lock go again.
    QVERIFY(QFileInfo::exists(runtimePath("socket")));
    QVERIFY(!QFileInfo::exists(runtimePath("lock")));
}

void TestSingleInstance::brokenRuntimeFolderFallsBack_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::newRow("missing, and cannot be made") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a symbolic link") << QStringLiteral("link");
    QTest::newRow("others can enter it") << QStringLiteral("open");
    QTest::newRow("another user's") << QStringLiteral("foreign");
    QTest::newRow("a folder at the socket's path") << QStringLiteral("socket is a folder");
    QTest::newRow("a path too long for a socket") << QStringLiteral("long");
}

void TestSingleInstance::brokenRuntimeFolderFallsBack()
{
    QFETCH(QString, breakage);
    QVERIFY(QDir(runtime).removeRecursively());
    if (breakage == QLatin1String("missing")) {
        runtime = top->filePath(QStringLiteral("gone/runtime"));
    } else if (breakage == QLatin1String("file")) {
        QFile file(runtime);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (breakage == QLatin1String("link")) {
        QVERIFY(QDir().mkdir(top->filePath(QStringLiteral("target"))));
        QVERIFY(::chmod(QFile::encodeName(top->filePath(QStringLiteral("target"))), 0700) == 0);
        QVERIFY(QFile::link(top->filePath(QStringLiteral("target")), runtime));
    } else if (breakage == QLatin1String("open")) {
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime), 0755) == 0);
    } else if (breakage == QLatin1String("foreign")) {
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime), 0700) == 0);
        // Nobody's, unless the test runs as nobody, as some package builds do.
        const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
        if (::chown(QFile::encodeName(runtime), other, other) != 0)
            QSKIP("only the superuser can give a folder to another user");
    } else if (breakage == QLatin1String("socket is a folder")) {
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime), 0700) == 0);
        QVERIFY(QDir().mkdir(runtimePath("socket")));
    } else if (breakage == QLatin1String("long")) {
        runtime = top->filePath(QString(120, QLatin1Char('r')));
    }
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot use the folder \"%1\": .+")
                                                .arg(QRegularExpression::escape(runtime))));
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    QVERIFY(QFileInfo(fallbackPath("socket")).exists());
    QCOMPARE(QFileInfo(fallback).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadUser |
                                                    QFile::WriteUser | QFile::ExeUser);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot use the folder")));
    secondStartIsHeardBy(first);
}

void TestSingleInstance::withNoUsableFolderTheStartGoesOn()
{
    QVERIFY(QDir(runtime).removeRecursively());
    for (const QString &path : folders()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot use the folder")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot use the folder")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no private folder")));
    SingleInstance alone(folders());
    QCOMPARE(alone.claim(), SingleInstance::Claim::Run);
}

void TestSingleInstance::silentConnectionIsClosed()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    RawClient silent(runtimePath("socket"));
    QVERIFY(silent.connected);
    QTRY_VERIFY_WITH_TIMEOUT(silent.hungUp(), 10000);
}

void TestSingleInstance::connectionClosedAtOnceIsLetGoAtOnce()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    const int descriptors = openDescriptors();
    {
        RawClient gone(runtimePath("socket"));
        QVERIFY(gone.connected);
        // Taken in: its end and the instance's.
        QTRY_COMPARE(openDescriptors(), descriptors + 2);
    }
    // Well before a silent connection's time runs out.
    QTRY_COMPARE_WITH_TIMEOUT(openDescriptors(), descriptors, 1000);
    secondStartIsHeardBy(first);
}

void TestSingleInstance::connectionOnDescriptorZeroIsServed()
{
    // Started with standard input closed, as some launchers do, an instance may take a connection
    // on descriptor 0.
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    RawClient client(runtimePath("socket"));
    QVERIFY(client.connected);
    const ClosedInput closed;
    QVERIFY(closed.saved > 0);
    QVERIFY(client.send(QByteArray(ShowRequest::request.data(), ShowRequest::request.size())));
    QTRY_COMPARE(shown.count(), 1);
    // Answered and let go.
    QTRY_VERIFY(client.hungUp());
    QCOMPARE(::fcntl(0, F_GETFD), -1);
}

void TestSingleInstance::manySilentConnectionsDoNotDeafen()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 50; ++i)
        silent.push_back(std::make_unique<RawClient>(runtimePath("socket")));
    // Eight are held, the latest; each one beyond that hangs up on the oldest.
    auto hungUp = [&] {
        return std::count_if(silent.begin(), silent.end(),
                             [](const auto &c) { return c->hungUp(); });
    };
    QTRY_COMPARE(hungUp(), 50 - 8);
    secondStartIsHeardBy(first);
}

void TestSingleInstance::runningOutOfDescriptorsDoesNotDeafen()
{
    SingleInstance first(folders());
    QVERIFY(runsFirst(first));
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(openDescriptors() + 8);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    {
        // Each silent connection takes the last descriptors, so the instance has none to accept
        // with.
        std::vector<std::unique_ptr<RawClient>> silent;
        while (silent.size() < 16) {
            auto client = std::make_unique<RawClient>(runtimePath("socket"));
            if (client->fd < 0)
                break;
            silent.push_back(std::move(client));
        }
        QVERIFY(silent.size() >= 4);
        // It waits for descriptors to come free, rather than spin on a connection it cannot take.
        int wakeUps = 0;
        const QMetaObject::Connection counting =
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                    [&wakeUps] { ++wakeUps; });
        QTimer::singleShot(300, QCoreApplication::instance(), &QCoreApplication::quit);
        // Static calls only: the sanitizers check a member call's object through a pipe, and
        // there is no descriptor to spare for one here.
        QCoreApplication::exec();
        disconnect(counting);
        QVERIFY2(wakeUps < 50, qPrintable(QStringLiteral("woke %1 times").arg(wakeUps)));
    }
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    secondStartIsHeardBy(first);
}

void TestSingleInstance::endOfRunRemovesLockAndSocket()
{
    {
        SingleInstance first(folders());
        QVERIFY(runsFirst(first));
        QVERIFY(QFileInfo::exists(runtimePath("lock")));
        QVERIFY(QFileInfo::exists(runtimePath("socket")));
    }
    QVERIFY(!QFileInfo::exists(runtimePath("lock")));
    QVERIFY(!QFileInfo::exists(runtimePath("socket")));
}

// As Qt's X11 platform ends the program when its connection breaks: exit() from deep inside,
// with the instance still alive on the stack.
void TestSingleInstance::exitWithoutUnwindingRemovesLockAndSocket()
{
    const pid_t child = ::fork();
    if (child == 0) {
        SingleInstance first(folders());
        std::exit(first.claim() == SingleInstance::Claim::Run &&
                          QFileInfo::exists(runtimePath("socket"))
                      ? 1
                      : 2);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    QVERIFY(!QFileInfo::exists(runtimePath("lock")));
    QVERIFY(!QFileInfo::exists(runtimePath("socket")));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
