#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

constexpr int ConnectAttempts = 20;
constexpr int ConnectWaitMs = 100;

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent),
      m_socketPath(QDir(folder).filePath(QStringLiteral("quendra-%1.socket").arg(userTag()))),
      m_lock(QDir(folder).filePath(QStringLiteral("quendra-%1.lock").arg(userTag())))
{
    // A running instance holds its lock for as long as it runs, however old the file grows.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(4);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QByteArray SingleInstance::showRequest()
{
    return QByteArrayLiteral("quendra-show\n");
}

bool SingleInstance::claim()
{
    // The lock file names the process that holds it, so a lock left by a crashed run is taken over.
    if (!m_lock.tryLock(0))
        return m_lock.error() != QLockFile::LockFailedError;
    // A socket file can outlive a crashed run; the lock says it is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server.listen(m_socketPath);
    return true;
}

bool SingleInstance::askRunningInstanceToShow()
{
    const QByteArray request = showRequest();
    // The running instance may still be starting up and not yet listening.
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(ConnectWaitMs)) {
            socket.write(request);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(ConnectWaitMs);
    }
    return false;
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    // Exactly the one request is honoured; anything else ends the connection unanswered.
    const QByteArray request = showRequest();
    const QByteArray received = socket->peek(request.size() + 1);
    if (received != request && request.startsWith(received))
        return;
    if (received == request)
        emit showRequested();
    socket->abort();
}
