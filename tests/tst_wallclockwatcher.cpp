// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosedInput.h"
#include "OpenDescriptors.h"
#include "WallClockWatcher.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <sys/timex.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Steps the wall clock one nanosecond forward and back: the kernel counts each step as the clock
// being set, as it does for a real change, yet the machine's time ends as it was. A step of
// nothing at all is not counted. Needs CAP_SYS_TIME.
int stepClockForthAndBack()
{
    timex step = {};
    step.modes = ADJ_SETOFFSET | ADJ_NANO;
    step.time.tv_usec = 1;
    if (clock_adjtime(CLOCK_REALTIME, &step) < 0)
        return errno;
    step.time.tv_sec = -1;
    step.time.tv_usec = 999'999'999;
    return clock_adjtime(CLOCK_REALTIME, &step) < 0 ? errno : 0;
}

} // namespace

// The kernel's own notice of a clock change reaches the watcher, again and again.
class TestWallClockWatcher : public QObject
{
    Q_OBJECT

private slots:
    void tellsEachClockSet_data();
    void tellsEachClockSet();
    void leavesNoDescriptorOpen_data();
    void leavesNoDescriptorOpen();
    void wakeUpWithNothingToReadTellsNothing_data();
    void wakeUpWithNothingToReadTellsNothing();
};

void TestWallClockWatcher::tellsEachClockSet_data()
{
    QTest::addColumn<bool>("inputClosed");
    QTest::newRow("standard input open") << false;
    QTest::newRow("standard input closed: the timer is descriptor 0") << true;
}

void TestWallClockWatcher::tellsEachClockSet()
{
    QFETCH(bool, inputClosed);
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    WallClockWatcher watcher;
    if (inputClosed)
        QVERIFY(::fcntl(0, F_GETFD) != -1);
    QSignalSpy told(&watcher, &WallClockWatcher::clockSet);
    for (int n = 1; n <= 2; ++n) {
        if (const int error = stepClockForthAndBack(); error == EPERM)
            QSKIP("setting the clock needs CAP_SYS_TIME");
        else
            QVERIFY2(error == 0, strerror(error));
        // At least: a machine whose time is kept by a service sets the clock by itself too.
        QTRY_VERIFY(told.count() >= n);
    }
}

void TestWallClockWatcher::leavesNoDescriptorOpen_data()
{
    tellsEachClockSet_data();
}

void TestWallClockWatcher::leavesNoDescriptorOpen()
{
    QFETCH(bool, inputClosed);
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    const int before = openDescriptors();
    {
        WallClockWatcher watcher;
        QCOMPARE(openDescriptors(), before + 1);
    }
    QCOMPARE(openDescriptors(), before);
    if (inputClosed)
        QCOMPARE(::fcntl(0, F_GETFD), -1);
}

void TestWallClockWatcher::wakeUpWithNothingToReadTellsNothing_data()
{
    QTest::addColumn<bool>("afterClockSet");
    QTest::newRow("before any clock set") << false;
    QTest::newRow("after a clock set was told") << true;
}

// An event loop may wake a reader with nothing to read; only the kernel's notice counts.
void TestWallClockWatcher::wakeUpWithNothingToReadTellsNothing()
{
    QFETCH(bool, afterClockSet);
    WallClockWatcher watcher;
    auto *notifier = watcher.findChild<QSocketNotifier *>();
    QVERIFY(notifier);
    QSignalSpy told(&watcher, &WallClockWatcher::clockSet);
    if (afterClockSet) {
        if (const int error = stepClockForthAndBack(); error == EPERM)
            QSKIP("setting the clock needs CAP_SYS_TIME");
        else
            QVERIFY2(error == 0, strerror(error));
        QTRY_VERIFY(told.count() >= 1);
        QCoreApplication::processEvents();
    }
    const qsizetype toldBefore = told.count();
    QEvent wakeUp(QEvent::SockAct);
    QCoreApplication::sendEvent(notifier, &wakeUp);
    QCOMPARE(told.count(), toldBefore);
}

QTEST_GUILESS_MAIN(TestWallClockWatcher)
#include "tst_wallclockwatcher.moc"
