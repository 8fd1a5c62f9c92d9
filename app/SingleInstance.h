#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running instance per user. The first start holds a lock and listens on a private local
// socket; a later start finds the lock taken and asks the running instance to show its window.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `folder` must be private to the user, such as the runtime folder.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);

    // The user's runtime folder, which only the user can enter.
    static QString defaultFolder();

    // False when another instance runs; true otherwise, listening when the lock could be had.
    bool claim();
    // From a later start: asks the running instance to show its window.
    bool askRunningInstanceToShow();

    static QByteArray showRequest();

signals:
    void showRequested();

private:
    void readRequest(class QLocalSocket *socket);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
