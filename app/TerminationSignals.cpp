// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns a caught signal into a byte on a non-blocking pipe, which a notifier drains on the event
// loop before it emits received. The handler finds the pipe through writeEnd, which the whole
// process shares, so a second live object would take it over.
constexpr std::array Signals = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t writeEnd = -1;

void onSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost by dropping this byte.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        qWarning("quendra: cannot watch for the end of the session: pipe failed");
        return;
    }
    // Set before the handlers go in, so that none of them finds -1.
    writeEnd = m_pipe[1];
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &action, &m_previous[i]);
}

void TerminationSignals::startDelivery()
{
    if (m_pipe[0] < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Emptying the pipe first merges signals that came close together into one received.
        while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit received();
    });
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    // The old actions return before the pipe closes, so no late signal writes to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &m_previous[i], nullptr);
    writeEnd = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}
