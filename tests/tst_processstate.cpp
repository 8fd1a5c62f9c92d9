// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessOfKind.h"
#include "ProcessState.h"

#include <QTemporaryFile>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a process asking for the holder of a lock saw: its parent, which holds the lock, and the
// holder flockHolder named.
struct Seen {
    pid_t parent = -1;
    pid_t named = -1;
};

constexpr int NoNamespace = 3;

// In a process of its own: enters a new pid and mount namespace with its own /proc, so that its
// next child is that namespace's first process, as a container's program is.
bool enterNewPidNamespace()
{
    // Root may make one directly; anyone else through a user namespace, where the machine allows.
    return ::unshare(CLONE_NEWPID | CLONE_NEWNS) == 0 ||
           ::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) == 0;
}

bool mountOwnProc()
{
    // Private first, so that the new /proc cannot reach the machine's mount table.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
}

// Ends a forked process with the exit status of its child `child`.
[[noreturn]] void exitAs(pid_t child)
{
    int status = 1;
    ::waitpid(child, &status, 0);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// A process that locks `fd` and has a child of its own ask who holds the lock. Returns the exit
// status: 0 when `seen` was filled, NoNamespace when this machine allows no new namespace.
int lockAndAsk(int fd, bool firstOfNamespace, Seen *seen)
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    const pid_t outer = ::fork();
    if (outer == 0) {
        ::close(report[0]);
        if (firstOfNamespace && !enterNewPidNamespace())
            ::_exit(NoNamespace);
        const pid_t holder = ::fork();
        if (holder == 0) {
            if ((firstOfNamespace && !mountOwnProc()) || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            const pid_t asker = ::fork();
            if (asker == 0) {
                struct stat file;
                Seen answer;
                answer.parent = ::getppid();
                if (::fstat(fd, &file) == 0)
                    answer.named = flockHolder(file.st_dev, file.st_ino);
                ::_exit(::write(report[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
            }
            exitAs(asker);
        }
        exitAs(holder);
    }
    ::close(report[1]);
    int status = -1;
    ::waitpid(outer, &status, 0);
    const bool answered = ::read(report[0], seen, sizeof *seen) == sizeof *seen;
    ::close(report[0]);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) == 0 && !answered))
        return -1;
    return WEXITSTATUS(status);
}

// What a process saw in a mount namespace of its own, with a /proc of the test's making.
struct SeenWithoutProc {
    ProcessState parent = ProcessState::Running;
    pid_t holder = 0;
};

constexpr int NoMountNamespace = 3;

// Asks, from a child in a mount namespace whose /proc is a folder of this test's, about this
// process, which holds a whole-file lock on `fd`: the folder is empty, or holds this process's
// stat file as `stat` says. Returns the exit status: 0 when `seen` was filled, NoMountNamespace
// when this machine allows none.
int askWithoutProc(int fd, SeenWithoutProc *seen, const std::optional<QByteArray> &stat = {})
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(NoMountNamespace);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
            ::_exit(NoMountNamespace);
        if (stat) {
            const QByteArray folder = "/proc/" + QByteArray::number(parent);
            const int made = ::mkdir(folder.constData(), 0755) == 0
                                 ? ::open((folder + "/stat").constData(), O_WRONLY | O_CREAT, 0644)
                                 : -1;
            if (made < 0 || ::write(made, stat->constData(), stat->size()) != stat->size())
                ::_exit(1);
            ::close(made);
        }
        struct stat file;
        SeenWithoutProc answer;
        answer.parent = processState(parent);
        if (::fstat(fd, &file) == 0)
            answer.holder = flockHolder(file.st_dev, file.st_ino);
        ::_exit(::write(report[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
    }
    ::close(report[1]);
    int status = -1;
    ::waitpid(child, &status, 0);
    const bool answered = ::read(report[0], seen, sizeof *seen) == sizeof *seen;
    ::close(report[0]);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) == 0 && !answered))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

Q_DECLARE_METATYPE(ProcessOfKind::Kind)
Q_DECLARE_METATYPE(ProcessState)

class TestProcessState : public QObject
{
    Q_OBJECT

private slots:
    void stateIsRead_data();
    void stateIsRead();
    void withoutProcNothingIsTold();
    void statTextIsRead_data();
    void statTextIsRead();
    void lockHolderIsNamed_data();
    void lockHolderIsNamed();
    void otherLocksNameNoHolder_data();
    void otherLocksNameNoHolder();
};

void TestProcessState::stateIsRead_data()
{
    QTest::addColumn<ProcessOfKind::Kind>("kind");
    QTest::addColumn<ProcessState>("state");
    QTest::newRow("this process") << ProcessOfKind::Self << ProcessState::Running;
    // The machine's or the container's init, which never stops.
    QTest::newRow("the first process") << ProcessOfKind::First << ProcessState::Running;
    QTest::newRow("one that sleeps") << ProcessOfKind::Sleeping << ProcessState::Running;
    QTest::newRow("stopped") << ProcessOfKind::Stopped << ProcessState::Stopped;
    QTest::newRow("stopped, with parentheses in its name")
        << ProcessOfKind::StoppedWithOddName << ProcessState::Stopped;
    QTest::newRow("ended, not yet reaped") << ProcessOfKind::Zombie << ProcessState::Gone;
    QTest::newRow("ended and reaped") << ProcessOfKind::Reaped << ProcessState::Gone;
    QTest::newRow("no process named") << ProcessOfKind::NoPid << ProcessState::Unknown;
    QTest::newRow("a negative id") << ProcessOfKind::NegativePid << ProcessState::Unknown;
}

void TestProcessState::stateIsRead()
{
    QFETCH(ProcessOfKind::Kind, kind);
    QFETCH(ProcessState, state);
    const ProcessOfKind subject(kind);
    QVERIFY(subject.ready());
    QCOMPARE(processState(subject.pid()), state);
}

// Where /proc is not mounted, as in some containers, nothing can be told of any process.
void TestProcessState::withoutProcNothingIsTold()
{
    QTemporaryFile lock;
    QVERIFY(lock.open());
    QCOMPARE(::flock(lock.handle(), LOCK_EX), 0);
    SeenWithoutProc seen;
    const int status = askWithoutProc(lock.handle(), &seen);
    if (status == NoMountNamespace)
        QSKIP("this machine lets no process make a mount namespace");
    QCOMPARE(status, 0);
    QCOMPARE(seen.parent, ProcessState::Unknown);
    QCOMPARE(seen.holder, pid_t(-1));
}

void TestProcessState::statTextIsRead_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<ProcessState>("state");
    QTest::newRow("stopped") << QByteArray("100 (quendra) T 1 100 100 0 -1\n")
                             << ProcessState::Stopped;
    QTest::newRow("stopped, the state last")
        << QByteArray("100 (quendra) T") << ProcessState::Stopped;
    QTest::newRow("stopped by a debugger")
        << QByteArray("100 (a) t (b) t 1\n") << ProcessState::Stopped;
    QTest::newRow("dead") << QByteArray("100 (quendra) X 1\n") << ProcessState::Gone;
    QTest::newRow("empty") << QByteArray() << ProcessState::Unknown;
    QTest::newRow("a name left open") << QByteArray("100 (quendra") << ProcessState::Unknown;
    QTest::newRow("no state after the name")
        << QByteArray("100 (quendra) ") << ProcessState::Unknown;
}

// What the process's stat file says is taken as it stands, however it ends.
void TestProcessState::statTextIsRead()
{
    QFETCH(QByteArray, stat);
    QFETCH(ProcessState, state);
    QTemporaryFile lock;
    QVERIFY(lock.open());
    SeenWithoutProc seen;
    const int status = askWithoutProc(lock.handle(), &seen, stat);
    if (status == NoMountNamespace)
        QSKIP("this machine lets no process make a mount namespace");
    QCOMPARE(status, 0);
    QCOMPARE(seen.parent, state);
}

void TestProcessState::lockHolderIsNamed_data()
{
    QTest::addColumn<bool>("firstOfNamespace");
    QTest::newRow("any process") << false;
    // A program run as a container's only process holds its lock as process 1.
    QTest::newRow("first process of its namespace") << true;
}

void TestProcessState::lockHolderIsNamed()
{
    QFETCH(bool, firstOfNamespace);
    QTemporaryFile lock;
    QVERIFY(lock.open());
    Seen seen;
    const int status = lockAndAsk(lock.handle(), firstOfNamespace, &seen);
    if (status == NoNamespace)
        QSKIP("this machine lets no process make a pid namespace");
    QCOMPARE(status, 0);
    if (firstOfNamespace)
        QCOMPARE(seen.parent, pid_t(1));
    QCOMPARE(seen.named, seen.parent);
}

void TestProcessState::otherLocksNameNoHolder_data()
{
    QTest::addColumn<bool>("sameFile");
    QTest::newRow("the same kind of lock on another file") << false;
    // A record lock does not keep anyone from taking the whole-file lock.
    QTest::newRow("a record lock on this file") << true;
}

// Locks this process holds, none of which is a whole-file lock on the file asked about.
void TestProcessState::otherLocksNameNoHolder()
{
    QFETCH(bool, sameFile);
    QTemporaryFile asked;
    QTemporaryFile other;
    QVERIFY(asked.open());
    QVERIFY(other.open());
    if (sameFile) {
        struct flock record = {};
        record.l_type = F_WRLCK;
        record.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(asked.handle(), F_SETLK, &record), 0);
    } else {
        QCOMPARE(::flock(other.handle(), LOCK_EX), 0);
    }
    struct stat file;
    QCOMPARE(::fstat(asked.handle(), &file), 0);
    QCOMPARE(flockHolder(file.st_dev, file.st_ino), pid_t(-1));
}

QTEST_APPLESS_MAIN(TestProcessState)
#include "tst_processstate.moc"
