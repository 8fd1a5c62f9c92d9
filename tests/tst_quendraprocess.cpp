// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalSocketAddress.h"
#include "OpenDescriptors.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qtguiglobal.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if QT_CONFIG(xcb)
#include "XProperty.h"

namespace {

// The process that made the window, as the window says (_NET_WM_PID), or 0.
uint32_t windowProcess(xcb_connection_t *x11, xcb_window_t window)
{
    const XReply<xcb_get_property_reply_t> property = windowProperty(x11, window, "_NET_WM_PID");
    if (!property || property->type != XCB_ATOM_CARDINAL ||
        xcb_get_property_value_length(property.get()) != 4)
        return 0;
    return *static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
}

// The process of the topmost window shown on the server's screen, or 0. With no window manager
// the windows are the root's own children, listed from the bottom of the stack up.
uint32_t topmostProcess(xcb_connection_t *x11)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
    const XReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x11, xcb_query_tree(x11, root), nullptr), &free);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        const XReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x11, xcb_get_window_attributes(x11, children[i]),
                                            nullptr),
            &free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return windowProcess(x11, children[i]);
    }
    return 0;
}

} // namespace
#endif

namespace {

// Whether the process is stopped by a signal, as its state in /proc says.
bool isStopped(const QProcess &process)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(process.processId()));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(") T ");
}

} // namespace

// The built program, started as a session would start it: on the offscreen platform, with a
// runtime folder and a temporary folder of its own.
class TestQuendraProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartShowsTheFirst_data();
    void secondStartShowsTheFirst();
    void secondStartBuildsNoGui();
    void secondStartRaisesTheWindow();
    void waylandSessionRunsOnX11();
    void laterStartWhileTheFirstIs_data();
    void laterStartWhileTheFirstIs();
    void sessionEndClosesTheWindow_data();
    void sessionEndClosesTheWindow();
    void signalAtAnyMomentOfTheStart_data();
    void signalAtAnyMomentOfTheStart();
    void lockFileChangedWhileTakenIsTakenAgain_data();
    void lockFileChangedWhileTakenIsTakenAgain();
    void noDesktopIsSaidPlainly_data();
    void noDesktopIsSaidPlainly();
    void displayNamedByArgumentIsUsed_data();
    void displayNamedByArgumentIsUsed();
    void brokenXConnectionLeavesNothingBehind();
    void runningOutOfDescriptorsDoesNotDeafen();

private:
    std::unique_ptr<QProcess> start(const QProcessEnvironment &environment, int descriptorLimit = 0,
                                    const QStringList &arguments = {});
    // Waits for the first start to listen at `socketPath`; fails the test if it ends instead.
    bool waitUntilListening(QProcess &first, const QString &socketPath);
    // Waits until `process` itself takes connections at `socketPath`.
    bool waitUntilAnswering(QProcess &process, const QString &socketPath);
    void endWithSignal(QProcess &process, int signal);
    // The environment of a start that tests/pause_at.cpp stops or slows at a step.
    QProcessEnvironment pausedAt(const QByteArray &variable, const QByteArray &step) const;
    // The environment of a start on the X server `display`, with no session bus to find.
    QProcessEnvironment onXServer(const QString &display) const;
    QString path(const QString &folder, const char *kind) const
    {
        return QDir(folder).filePath(QStringLiteral("quendra-%1.%2").arg(::geteuid()).arg(kind));
    }

    std::unique_ptr<QTemporaryDir> top;
    QString runtime;
    QString fallback;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> started;
};

void TestQuendraProcess::init()
{
    top = std::make_unique<QTemporaryDir>();
    QVERIFY(top->isValid());
    runtime = top->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString temporary = top->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(temporary));
    fallback = QDir(temporary).filePath(QStringLiteral("quendra-%1").arg(::geteuid()));
    environment = QProcessEnvironment();
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), top->path());
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
}

void TestQuendraProcess::cleanup()
{
    for (const auto &process : started) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    started.clear();
}

std::unique_ptr<QProcess> TestQuendraProcess::start(const QProcessEnvironment &environment,
                                                    int descriptorLimit,
                                                    const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(QUENDRA_PROGRAM));
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    // Nothing may land here: it is no folder of the program's.
    process->setWorkingDirectory(top->path());
    if (descriptorLimit > 0) {
        process->setChildProcessModifier([descriptorLimit] {
            rlimit limit;
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = rlim_t(descriptorLimit);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    process->start();
    return process;
}

bool TestQuendraProcess::waitUntilListening(QProcess &first, const QString &socketPath)
{
    for (int i = 0; i < 300 && first.state() != QProcess::NotRunning; ++i) {
        if (QFileInfo::exists(socketPath))
            return true;
        first.waitForFinished(50);
    }
    qWarning("the first start did not listen at %s; it ended with %d and said: %s",
             qPrintable(socketPath), first.exitCode(), first.readAllStandardError().constData());
    return false;
}

bool TestQuendraProcess::waitUntilAnswering(QProcess &process, const QString &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    for (int i = 0; i < 300 && process.state() != QProcess::NotRunning; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool answering =
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.pid == pid_t(process.processId());
        ::close(fd);
        if (answering)
            return true;
        process.waitForFinished(50);
    }
    qWarning("%s is not taken by the process; it said: %s", qPrintable(socketPath),
             process.readAllStandardError().constData());
    return false;
}

void TestQuendraProcess::endWithSignal(QProcess &process, int signal)
{
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QProcessEnvironment TestQuendraProcess::onXServer(const QString &display) const
{
    QProcessEnvironment session = environment;
    session.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    session.insert(QStringLiteral("DISPLAY"), display);
    session.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + top->filePath(QStringLiteral("no-bus")));
    return session;
}

void TestQuendraProcess::secondStartShowsTheFirst_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("inFallback");
    QTest::newRow("none") << QString() << false;
    QTest::newRow("runtime folder not set") << QStringLiteral("unset") << true;
    QTest::newRow("runtime folder missing") << QStringLiteral("missing") << true;
    QTest::newRow("runtime folder missing, its parent there") << QStringLiteral("absent") << true;
    QTest::newRow("runtime folder a relative path") << QStringLiteral("relative") << true;
    QTest::newRow("runtime folder is a file") << QStringLiteral("file") << true;
    QTest::newRow("others can enter the runtime folder") << QStringLiteral("open") << true;
    QTest::newRow("a folder at the socket's path") << QStringLiteral("socket folder") << true;
    QTest::newRow("a folder at the lock's path") << QStringLiteral("lock folder") << true;
    QTest::newRow("garbage lock") << QStringLiteral("lock:garbage\n") << false;
    QTest::newRow("empty lock") << QStringLiteral("lock:") << false;
    QTest::newRow("binary lock") << QStringLiteral("lock:\x01\x7f\xff") << false;
    QTest::newRow("lock of a dead pid")
        << QStringLiteral("lock:2147483646\nquendra\n%1\n").arg(QSysInfo::machineHostName())
        << false;
    QTest::newRow("lock of a live pid of another program")
        << QStringLiteral("lock:%1\nbash\n%2\n").arg(::getppid()).arg(QSysInfo::machineHostName())
        << false;
}

void TestQuendraProcess::secondStartShowsTheFirst()
{
    QFETCH(QString, fault);
    QFETCH(bool, inFallback);
    QProcessEnvironment session = environment;
    if (fault == QLatin1String("unset")) {
        session.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    } else if (fault == QLatin1String("missing")) {
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), top->filePath(QStringLiteral("no/such")));
    } else if (fault == QLatin1String("absent")) {
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), top->filePath(QStringLiteral("absent")));
    } else if (fault == QLatin1String("relative")) {
        // A usable folder, were it taken from the working folder.
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime"));
    } else if (fault == QLatin1String("file")) {
        QVERIFY(QDir(runtime).removeRecursively());
        QFile file(runtime);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (fault == QLatin1String("open")) {
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther));
    } else if (fault == QLatin1String("socket folder")) {
        QVERIFY(QDir().mkdir(path(runtime, "socket")));
    } else if (fault == QLatin1String("lock folder")) {
        QVERIFY(QDir().mkdir(path(runtime, "lock")));
    } else if (fault.startsWith(QLatin1String("lock:"))) {
        QFile lock(path(runtime, "lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(fault.mid(5).toLatin1());
    }

    auto first = start(session);
    QVERIFY(waitUntilListening(*first, path(inFallback ? fallback : runtime, "socket")));
    auto second = start(session);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    endWithSignal(*first, SIGTERM);
    // What went wrong with the runtime folder is said, not passed over.
    const QString said = QString::fromLocal8Bit(first->readAllStandardError());
    QCOMPARE(said.contains(QLatin1String("cannot use the folder")), inFallback);
    // A runtime folder is the session's to make.
    QVERIFY(!QFileInfo::exists(top->filePath(QStringLiteral("absent"))));
    started.push_back(std::move(first));
    started.push_back(std::move(second));
}

// A later start hands its request over before any application object exists: a platform that does
// not exist, on which the application object would abort, makes no difference to it.
void TestQuendraProcess::secondStartBuildsNoGui()
{
    auto first = start(environment);
    QVERIFY(waitUntilListening(*first, path(runtime, "socket")));
    QProcessEnvironment session = environment;
    session.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    auto second = start(session);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    endWithSignal(*first, SIGTERM);
    started.push_back(std::move(first));
    started.push_back(std::move(second));
}

// The window comes up over whatever covers it, as the user asked for it by starting the program.
void TestQuendraProcess::secondStartRaisesTheWindow()
{
#if !QT_CONFIG(xcb)
    QSKIP("the stacking of windows is read from an X server");
#else
    XvfbServer server;
    QString failure;
    if (!server.start(&failure))
        QSKIP(qPrintable(failure));
    started.push_back(start(onXServer(server.display())));
    QProcess &first = *started.back();
    QVERIFY(waitUntilListening(first, path(runtime, "socket")));
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x11(
        xcb_connect(QFile::encodeName(server.display()).constData(), nullptr), &xcb_disconnect);
    QVERIFY(!xcb_connection_has_error(x11.get()));
    const auto pid = uint32_t(first.processId());
    QTRY_COMPARE_WITH_TIMEOUT(topmostProcess(x11.get()), pid, 15000);

    // A window of another program over the whole screen.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x11.get())).data;
    const xcb_window_t cover = xcb_generate_id(x11.get());
    xcb_create_window(x11.get(), XCB_COPY_FROM_PARENT, cover, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(x11.get(), cover);
    QTRY_VERIFY(topmostProcess(x11.get()) != pid);

    started.push_back(start(onXServer(server.display())));
    QProcess &second = *started.back();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(topmostProcess(x11.get()), pid, 10000);
    endWithSignal(first, SIGTERM);
#endif
}

// In a Wayland session the program runs on X11 (Xwayland there), without asking the compositor.
void TestQuendraProcess::waylandSessionRunsOnX11()
{
    XvfbServer server;
    QString failure;
    if (!server.start(&failure))
        QSKIP(qPrintable(failure));
    // A compositor that takes connections and never answers them.
    const int compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(compositor >= 0);
    const auto closeCompositor = qScopeGuard([compositor] { ::close(compositor); });
    const std::optional<sockaddr_un> address = localSocketAddress(
        QFile::encodeName(QDir(runtime).filePath(QStringLiteral("wayland-test"))));
    QVERIFY(address);
    QCOMPARE(::bind(compositor, reinterpret_cast<const sockaddr *>(&*address), sizeof *address), 0);
    QCOMPARE(::listen(compositor, 8), 0);
    QProcessEnvironment session = onXServer(server.display());
    session.remove(QStringLiteral("QT_QPA_PLATFORM"));
    session.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));

    started.push_back(start(session));
    QProcess &first = *started.back();
    QVERIFY(waitUntilListening(first, path(runtime, "socket")));
    // Answered only once the first one's application object, and so its platform, is there.
    started.push_back(start(session));
    QProcess &second = *started.back();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    pollfd waiting = {compositor, POLLIN, 0};
    QCOMPARE(::poll(&waiting, 1, 0), 0);
    endWithSignal(first, SIGTERM);
}

QProcessEnvironment TestQuendraProcess::pausedAt(const QByteArray &variable,
                                                 const QByteArray &step) const
{
    QProcessEnvironment session = environment;
    session.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PAUSE_AT_LIBRARY));
    session.insert(QString::fromLatin1(variable), QString::fromLatin1(step));
    // Longer than a later start used to wait for an instance that did not answer.
    session.insert(QStringLiteral("QUENDRA_SLOW_SECONDS"), QStringLiteral("10"));
    // The sanitizer build's runtime would insist on coming before the preloaded library.
    session.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    return session;
}

void TestQuendraProcess::laterStartWhileTheFirstIs_data()
{
    // How the first start is held up (tests/pause_at.cpp), and where.
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QByteArray>("step");
    QTest::newRow("slow before listening") << QByteArray("QUENDRA_SLOW_AT") << QByteArray("listen");
    QTest::newRow("slow at the event loop's first turn")
        << QByteArray("QUENDRA_SLOW_AT") << QByteArray("poll");
    QTest::newRow("stopped before listening")
        << QByteArray("QUENDRA_PAUSE_AT") << QByteArray("listen");
    QTest::newRow("stopped at the event loop's first turn")
        << QByteArray("QUENDRA_PAUSE_AT") << QByteArray("poll");
}

// A first start that runs, however slowly, is waited for, so there is never a second window
// while it lives; one that is stopped is taken over, as one that has ended is.
void TestQuendraProcess::laterStartWhileTheFirstIs()
{
    QFETCH(QByteArray, how);
    QFETCH(QByteArray, step);
    const bool stopped = how == "QUENDRA_PAUSE_AT";
    started.push_back(start(pausedAt(how, step)));
    QProcess &first = *started.back();
    QVERIFY(waitUntilListening(first, path(runtime, "socket")));
    if (stopped) {
        QTRY_VERIFY_WITH_TIMEOUT(isStopped(first), 15000);
    }

    started.push_back(start(environment));
    QProcess &second = *started.back();
    if (!stopped) {
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        endWithSignal(first, SIGTERM);
        return;
    }
    // The second start runs in the first one's place: a third is answered by it.
    QVERIFY(waitUntilAnswering(second, path(runtime, "socket")));
    started.push_back(start(environment));
    QProcess &third = *started.back();
    QVERIFY(third.waitForFinished(20000));
    QCOMPARE(third.exitCode(), 0);
    QCOMPARE(second.state(), QProcess::Running);
    endWithSignal(second, SIGTERM);
}

void TestQuendraProcess::sessionEndClosesTheWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestQuendraProcess::sessionEndClosesTheWindow()
{
    QFETCH(int, signal);
    auto first = start(environment);
    QVERIFY(waitUntilListening(*first, path(runtime, "socket")));
    endWithSignal(*first, signal);
    QVERIFY(!QFileInfo::exists(path(runtime, "socket")));
    QVERIFY(!QFileInfo::exists(path(runtime, "lock")));
    started.push_back(std::move(first));
}

void TestQuendraProcess::signalAtAnyMomentOfTheStart_data()
{
    // The function at whose first call the program is stopped (tests/pause_at.cpp).
    QTest::addColumn<QByteArray>("pauseAt");
    QTest::newRow("while the application object loads its platform") << QByteArray("dlopen");
    QTest::newRow("while the lock is taken") << QByteArray("flock");
    QTest::newRow("once the socket is bound, before the forms") << QByteArray("listen");
    QTest::newRow("at the event loop's first turn") << QByteArray("poll");
}

void TestQuendraProcess::signalAtAnyMomentOfTheStart()
{
    QFETCH(QByteArray, pauseAt);
    QProcessEnvironment session = environment;
    session.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PAUSE_AT_LIBRARY));
    session.insert(QStringLiteral("QUENDRA_PAUSE_AT"), QString::fromLatin1(pauseAt));
    // The sanitizer build's runtime would insist on coming before the preloaded library.
    session.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    auto process = start(session);
    started.push_back(std::move(process));
    QProcess &first = *started.back();
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(isStopped(first), 15000);

    // Held while the program is stopped, and so taken at that very point once it goes on.
    QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
    QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(QDir(runtime).isEmpty());
    QVERIFY(QDir(fallback).isEmpty());
}

void TestQuendraProcess::lockFileChangedWhileTakenIsTakenAgain_data()
{
    QTest::addColumn<bool>("replaced");
    // As an instance that ends removes its lock file, between this start's opening and locking.
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by another file") << true;
}

// A lock taken on a file no longer at the lock's path would keep no later start out.
void TestQuendraProcess::lockFileChangedWhileTakenIsTakenAgain()
{
    QFETCH(bool, replaced);
    QProcessEnvironment session = environment;
    session.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PAUSE_AT_LIBRARY));
    session.insert(QStringLiteral("QUENDRA_PAUSE_AT"), QStringLiteral("flock"));
    // The sanitizer build's runtime would insist on coming before the preloaded library.
    session.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    started.push_back(start(session));
    QProcess &first = *started.back();
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(isStopped(first), 15000);

    const QString lockPath = path(runtime, "lock");
    QVERIFY(QFile::remove(lockPath));
    if (replaced) {
        QFile other(lockPath);
        QVERIFY(other.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
    QVERIFY(waitUntilListening(first, path(runtime, "socket")));
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), -1);
    QCOMPARE(errno, EWOULDBLOCK);
    lock.close();
    // Nor does it keep the file it opened first.
    for (const QByteArray &target : openDescriptorTargets(first.processId()))
        QVERIFY2(!target.endsWith(".lock (deleted)"), target.constData());
    endWithSignal(first, SIGTERM);
}

void TestQuendraProcess::noDesktopIsSaidPlainly_data()
{
    QTest::addColumn<QString>("platform");
    // Null: DISPLAY unset. "%1" stands for a live X server's display with one screen.
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString unset = QStringLiteral("DISPLAY is not set");
    const QString unopened = QStringLiteral("cannot be opened");
    QTest::newRow("no DISPLAY") << QString() << QString() << QStringList() << unset;
    QTest::newRow("an empty DISPLAY") << QString() << QStringLiteral("") << QStringList() << unset;
    QTest::newRow("a display that is not there")
        << QString() << QStringLiteral(":59999") << QStringList() << unopened;
    QTest::newRow("X11 chosen, a display that is not there")
        << QStringLiteral("xcb") << QStringLiteral(":59999") << QStringList() << unopened;
    QTest::newRow("a host that does not exist")
        << QString() << QStringLiteral("no-such-host.invalid:0") << QStringList() << unopened;
    QTest::newRow("a display name that is no name")
        << QString() << QStringLiteral("nonsense") << QStringList() << unopened;
    QTest::newRow("control characters")
        << QString() << QStringLiteral("\x01:\t") << QStringList() << unopened;
    QTest::newRow("a screen that the live server does not have")
        << QString() << QStringLiteral("%1.7") << QStringList()
        << QStringLiteral("has no screen 7");
    QTest::newRow("X11 chosen, a screen that the live server does not have")
        << QStringLiteral("xcb") << QStringLiteral("%1.1") << QStringList()
        << QStringLiteral("has no screen 1");
    // Qt's own option wins over the environment.
    QTest::newRow("-display names one that is not there, DISPLAY a live one")
        << QString() << QStringLiteral("%1")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":59999")} << unopened;
    QTest::newRow("--display names one that is not there, DISPLAY a live one")
        << QString() << QStringLiteral("%1")
        << QStringList{QStringLiteral("--display"), QStringLiteral(":59999")} << unopened;
}

void TestQuendraProcess::noDesktopIsSaidPlainly()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    XvfbServer server;
    QString failure;
    if (display.contains(QLatin1String("%1"))) {
        if (!server.start(&failure))
            QSKIP(qPrintable(failure));
        display = display.arg(server.display());
    }
    QProcessEnvironment session = onXServer(display);
    session.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        session.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (display.isNull())
        session.remove(QStringLiteral("DISPLAY"));
    auto process = start(session, 0, arguments);
    QVERIFY(process->waitForFinished(20000));
    // An abort would be a crash here, and leave a core.
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    const QString said = QString::fromLocal8Bit(process->readAllStandardError());
    QVERIFY2(said.contains(QLatin1String("there is no desktop to show the window on")) &&
                 said.contains(reason),
             qPrintable(said));
    QVERIFY(QDir(runtime).isEmpty());
    started.push_back(std::move(process));
}

void TestQuendraProcess::displayNamedByArgumentIsUsed_data()
{
    QTest::addColumn<QString>("option");
    // Null: DISPLAY unset.
    QTest::addColumn<QString>("display");
    QTest::newRow("-display names a live one, DISPLAY unset")
        << QStringLiteral("-display") << QString();
    QTest::newRow("--display names a live one, DISPLAY one that is not there")
        << QStringLiteral("--display") << QStringLiteral(":59999");
}

// Qt's own option names the display that the program checks and then runs on; the check holds no
// connection of its own beyond it.
void TestQuendraProcess::displayNamedByArgumentIsUsed()
{
    QFETCH(QString, option);
    QFETCH(QString, display);
    XvfbServer server;
    QString failure;
    if (!server.start(&failure))
        QSKIP(qPrintable(failure));
    const int idle = server.sockets();
    QProcessEnvironment session = onXServer(display);
    session.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display.isNull())
        session.remove(QStringLiteral("DISPLAY"));
    const QStringList arguments = {option, server.display()};
    started.push_back(start(session, 0, arguments));
    QProcess &first = *started.back();
    QVERIFY(waitUntilListening(first, path(runtime, "socket")));
    // A later start is answered only once the first one's application object, and so its own
    // connection, exists.
    started.push_back(start(session, 0, arguments));
    QProcess &second = *started.back();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    QTRY_COMPARE_WITH_TIMEOUT(server.sockets(), idle + 1, 10000);
    QCOMPARE(first.state(), QProcess::Running);
    endWithSignal(first, SIGTERM);
}

// Qt's X11 platform ends the program with exit(1) when its connection breaks, past every
// destructor on the stack.
void TestQuendraProcess::brokenXConnectionLeavesNothingBehind()
{
    XvfbServer server;
    QString failure;
    if (!server.start(&failure))
        QSKIP(qPrintable(failure));
    auto first = start(onXServer(server.display()));
    QVERIFY(waitUntilListening(*first, path(runtime, "socket")));
    // Time for the first frame, with its fonts, and the work that waits for it.
    QTest::qWait(2000);
    QVERIFY(server.crash());
    QVERIFY(first->waitForFinished(20000));
    const QString said = QString::fromLocal8Bit(first->readAllStandardError());
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QVERIFY2(first->exitCode() == 1, qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("X11 connection broke")), qPrintable(said));
    // The sanitizer build's leak check runs at that exit too.
    QVERIFY2(!said.contains(QLatin1String("LeakSanitizer")), qPrintable(said));
    QVERIFY(QDir(runtime).isEmpty());
    started.push_back(std::move(first));
}

void TestQuendraProcess::runningOutOfDescriptorsDoesNotDeafen()
{
    constexpr int DescriptorLimit = 64;
    auto first = start(environment, DescriptorLimit);
    QVERIFY(waitUntilListening(*first, path(runtime, "socket")));

    // More silent connections than the first start may hold descriptors for.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path(runtime, "socket")).constData(),
             sizeof address.sun_path);
    std::vector<int> silent;
    for (int i = 0; i < 2 * DescriptorLimit; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        silent.push_back(fd);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    QTest::qWait(500);

    auto second = start(environment);
    QVERIFY(second->waitForFinished(20000));
    for (const int fd : silent)
        ::close(fd);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    endWithSignal(*first, SIGTERM);
    started.push_back(std::move(first));
    started.push_back(std::move(second));
}

QTEST_GUILESS_MAIN(TestQuendraProcess)
#include "tst_quendraprocess.moc"
