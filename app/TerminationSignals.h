// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP, which a session sends its programs when it ends, delivered as a Qt
// signal on the event loop instead of ending the process where it stands. They are caught from
// construction on, which needs no application object, so that the program can do it before
// anything that takes time; the handler only writes a byte to a pipe, which keeps what arrives
// until delivery starts. Once destroyed, the signals do again what they did before.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Delivers what arrived so far and whatever arrives later as `received`, through the event
    // loop of the application object, which must exist by then.
    void startDelivery();

signals:
    void received();

private:
    int m_pipe[2] = {-1, -1};
    // What the three signals did before, put back at destruction.
    std::array<struct sigaction, 3> m_previous = {};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
