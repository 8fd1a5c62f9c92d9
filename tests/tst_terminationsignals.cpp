// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosedInput.h"
#include "OpenDescriptors.h"
#include "TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>

namespace {

// Written inside a signal handler, hence the one integer type the standard lets a handler set
// safely, volatile so that the test reads it afresh.
volatile std::sig_atomic_t ownHandlerRan = 0;

void ownHandler(int)
{
    ownHandlerRan = 1;
}

struct sigaction installed(int signal)
{
    struct sigaction action = {};
    // With no new action given, sigaction only reports the current one.
    sigaction(signal, nullptr, &action);
    return action;
}

} // namespace

// The session's end signals, caught and delivered on the event loop, then given back.
class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void raisedBeforeDeliveryArrivesOnce_data() { eachSignal(); }
    void raisedBeforeDeliveryArrivesOnce();
    void givesBackWhatWasThere_data() { eachSignal(); }
    void givesBackWhatWasThere();
    void withoutDescriptorsSaysSoAndLeavesTheSignals();

private:
    static void eachSignal();
};

// One table for both tests, so each runs with every signal and once more with descriptor 0 free.
void TestTerminationSignals::eachSignal()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("inputClosed");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    // The wake-up pipe's reading end is then descriptor 0.
    QTest::newRow("SIGTERM, standard input closed") << SIGTERM << true;
}

void TestTerminationSignals::raisedBeforeDeliveryArrivesOnce()
{
    QFETCH(int, signal);
    QFETCH(bool, inputClosed);
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    // Built after the input is closed, so that its pipe gets descriptor 0, and before the first
    // raise, which by default would end the process.
    TerminationSignals caught;
    QSignalSpy received(&caught, &TerminationSignals::received);
    // Both signals come before delivery starts and must merge into one emission; the third, raised
    // later, brings the count to 2.
    raise(signal);
    raise(signal);
    caught.startDelivery();
    QTRY_COMPARE(received.count(), 1);
    raise(signal);
    QTRY_COMPARE(received.count(), 2);
}

void TestTerminationSignals::givesBackWhatWasThere()
{
    QFETCH(int, signal);
    QFETCH(bool, inputClosed);
    const std::optional<ClosedInput> closed = inputClosedIf(inputClosed);
    struct sigaction own = {};
    // A handler of the test's own, since giving back the default action could not be told from
    // merely resetting the signal.
    own.sa_handler = ownHandler;
    sigemptyset(&own.sa_mask);
    struct sigaction before = {};
    sigaction(signal, &own, &before);
    // Listed after the input is closed and before the pipe exists, so that the pipe is the only
    // difference.
    const QStringList descriptors = openDescriptorNames();
    {
        TerminationSignals caught;
        QVERIFY(installed(signal).sa_handler != ownHandler);
        // Descriptor 0 is open again, now as a pipe end that is closed on exec.
        if (inputClosed)
            QCOMPARE(::fcntl(0, F_GETFD), FD_CLOEXEC);
        // Both ends of its pipe.
        QCOMPARE(openDescriptorNames().size(), descriptors.size() + 2);
    }
    // And none left open.
    QCOMPARE(openDescriptorNames(), descriptors);
    if (inputClosed)
        QCOMPARE(::fcntl(0, F_GETFD), -1);
    QVERIFY(installed(signal).sa_handler == ownHandler);
    // An earlier row leaves this at 1, which would let the check below pass without the handler
    // running.
    ownHandlerRan = 0;
    raise(signal);
    QCOMPARE(int(ownHandlerRan), 1);
    sigaction(signal, &before, nullptr);
}

// Out of descriptors, the session's end is not watched: the program says so, and the signals keep
// doing what they did.
void TestTerminationSignals::withoutDescriptorsSaysSoAndLeavesTheSignals()
{
    const struct sigaction before = installed(SIGTERM);
    // Also fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         "quendra: cannot watch for the end of the session: pipe failed");
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    // Only the soft limit drops: descriptors already open keep working, new ones are refused, and
    // the untouched hard limit allows raising it again.
    none.rlim_cur = 0;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    // Constructed under the limit but kept beyond it, so the limit is lifted before anything else
    // needs a descriptor.
    std::optional<TerminationSignals> caught(std::in_place);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    caught->startDelivery();
    QVERIFY(installed(SIGTERM).sa_handler == before.sa_handler);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
