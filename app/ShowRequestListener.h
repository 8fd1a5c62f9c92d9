// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

#include <sys/types.h>

class QSocketNotifier;

// The running instance's side of the local socket: takes the show request from later starts,
// answers it, and hangs up on anything else. Connections that stay silent are closed after a
// short time and only a few are held at once, so that no client can make the instance deaf.
// Plain system calls on a QSocketNotifier instead of QLocalServer: QtNetwork would load its
// libraries at every start for one socket that takes a few bytes, and a later start needs the
// same socket before any Qt object exists.
class ShowRequestListener : public QObject
{
    Q_OBJECT

public:
    explicit ShowRequestListener(QObject *parent = nullptr);
    ~ShowRequestListener() override;

    // Binds and listens at `path`, where nothing but a socket left by an ended run may be;
    // returns the reason on failure. Needs no application object: later starts queue up until
    // startAnswering().
    QString listen(const QByteArray &path);
    // Takes the requests through the event loop of the application object, which must exist.
    void startAnswering();
    // Removes the socket's file where it is still this listener's, and leaves the rest as it is.
    void removeSocketFile();

signals:
    void showRequested();

private:
    struct Connection;

    void acceptPending();
    void hold(int fd);
    void readFrom(Connection *connection);
    void drop(Connection *connection);

    int m_fd = -1;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_acceptAgain;
    QList<Connection *> m_connections;
};
