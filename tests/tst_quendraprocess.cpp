// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
    void sessionEndClosesTheWindow_data();
    void sessionEndClosesTheWindow();
    void noDesktopIsSaidPlainly_data();
    void noDesktopIsSaidPlainly();
    void runningOutOfDescriptorsDoesNotDeafen();

private:
    std::unique_ptr<QProcess> start(const QProcessEnvironment &environment,
                                    int descriptorLimit = 0);
    // Waits for the first start to listen at `socketPath`; fails the test if it ends instead.
    bool waitUntilListening(QProcess &first, const QString &socketPath);
    void endWithSignal(QProcess &process, int signal);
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
                                                    int descriptorLimit)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(QUENDRA_PROGRAM));
    process->setProcessEnvironment(environment);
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

void TestQuendraProcess::endWithSignal(QProcess &process, int signal)
{
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestQuendraProcess::secondStartShowsTheFirst_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("inFallback");
    QTest::newRow("none") << QString() << false;
    QTest::newRow("runtime folder not set") << QStringLiteral("unset") << true;
    QTest::newRow("runtime folder missing") << QStringLiteral("missing") << true;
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
    started.push_back(std::move(first));
    started.push_back(std::move(second));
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

void TestQuendraProcess::noDesktopIsSaidPlainly_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("no DISPLAY") << QString() << QString();
    QTest::newRow("a display that is not there") << QString() << QStringLiteral(":59999");
    QTest::newRow("X11 chosen, a display that is not there")
        << QStringLiteral("xcb") << QStringLiteral(":59999");
    QTest::newRow("a display name that is no name") << QString() << QStringLiteral("nonsense");
}

void TestQuendraProcess::noDesktopIsSaidPlainly()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcessEnvironment session = environment;
    session.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        session.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        session.insert(QStringLiteral("DISPLAY"), display);
    auto process = start(session);
    QVERIFY(process->waitForFinished(20000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(process->readAllStandardError())
                .contains(QLatin1String("there is no desktop to show the window on")));
    QVERIFY(QDir(runtime).isEmpty());
    started.push_back(std::move(process));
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
