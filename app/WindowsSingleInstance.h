// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <string>

#include <windows.h>

class QWinEventNotifier;

// One running instance per user and session on Windows. The first start creates a named mutex in
// the session's own namespace and serves a named pipe that only the user can open; a later start
// finds the mutex, lets the running instance take the foreground and asks it over the pipe, in
// the same words as elsewhere, to show its window. Names carry the user's SID and the session.
class WindowsSingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit WindowsSingleInstance(QObject *parent = nullptr);
    ~WindowsSingleInstance() override;

    // False when a running instance answered and was asked to show its window. True when this
    // start is to run: it listens, or says on standard error what failed.
    bool claim();

signals:
    void showRequested();

private:
    bool listen(SECURITY_ATTRIBUTES *ownerOnly);
    void arm();
    void waitForClient();
    void startReading();
    void readNext();
    void completed();
    void cancelPending();
    void dropClient();

    std::wstring m_name;
    HANDLE m_mutex = nullptr;
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    HANDLE m_event = nullptr;
    OVERLAPPED m_overlapped = {};
    QWinEventNotifier *m_notifier = nullptr;
    // An overlapped connect or read is under way on m_overlapped.
    bool m_pending = false;
    bool m_connected = false;
    char m_buffer[32] = {};
    std::string m_received;
    // A client that says nothing is let go, so that the next one is heard.
    QTimer m_silence;
};
