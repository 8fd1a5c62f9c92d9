// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowRequestListener.h"

#include "LocalSocketAddress.h"
#include "ShowRequest.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SilenceLimitMs = 2000;
constexpr int MaxConnections = 8;
constexpr int AcceptAgainMs = 500;

// Reads errno, so it must run before any other call that could change it.
QString reason(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// One accepted client. It owns the descriptor and is a child of the listener, so it goes with the
// listener if drop() has not disposed of it earlier.
struct ShowRequestListener::Connection : QObject {
    Connection(int socket, QObject *parent)
        : QObject(parent), fd(socket), notifier(socket, QSocketNotifier::Read)
    {
        silence.setSingleShot(true);
        // Started once and not renewed by incoming bytes, so it limits the whole request: a client
        // that sends one byte a second is dropped after two seconds as well.
        silence.start(SilenceLimitMs);
    }
    ~Connection() override { close(); }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        // drop() closes first and the destructor calls this again later; by then the same number
        // may belong to a new connection.
        fd = -1;
    }

    int fd;
    QByteArray received;
    QSocketNotifier notifier;
    QTimer silence;
};

ShowRequestListener::ShowRequestListener(QObject *parent) : QObject(parent)
{
    m_acceptAgain.setSingleShot(true);
    m_acceptAgain.setInterval(AcceptAgainMs);
    connect(&m_acceptAgain, &QTimer::timeout, this, [this] { m_notifier->setEnabled(true); });
}

ShowRequestListener::~ShowRequestListener()
{
    // Without a successful listen() there is no socket file of this listener to remove.
    if (m_fd < 0)
        return;
    // The notifier must go before the descriptor that it watches is closed.
    m_notifier.reset();
    ::close(m_fd);
    removeSocketFile();
}

void ShowRequestListener::removeSocketFile()
{
    // Only our own socket goes: a later start may have put its own in our place.
    struct stat status;
    if (::lstat(m_path.constData(), &status) == 0 && status.st_dev == m_device &&
        status.st_ino == m_inode)
        ::unlink(m_path.constData());
}

// The members are set only once every step has succeeded, so after a failure the destructor and
// startAnswering() do nothing.
QString ShowRequestListener::listen(const QByteArray &path)
{
    const std::optional<sockaddr_un> address = localSocketAddress(path);
    if (!address)
        return QStringLiteral("the path is too long for a local socket");

    struct stat status;
    // lstat looks at a symbolic link itself, so a link is refused rather than followed. A leftover
    // socket has to go because bind fails on an existing path.
    if (::lstat(path.constData(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode))
            return QStringLiteral("something other than a socket is in its place");
        ::unlink(path.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return reason("socket");
    // The mode is narrowed before listen(), as nobody can connect until then. The last step notes
    // the new file's identity, by which removeSocketFile() knows it again.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(path.constData(), &status) != 0) {
        // Taken before close(), which may change errno.
        const QString failure = reason("bind");
        ::close(fd);
        return failure;
    }
    m_fd = fd;
    m_path = path;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return {};
}

void ShowRequestListener::startAnswering()
{
    // Also makes a second call harmless: the first notifier stays.
    if (m_fd < 0 || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { acceptPending(); });
}

// Empties the queue in one go; the usual way out is the EAGAIN of the non-blocking socket, which
// is among the errors that return below.
void ShowRequestListener::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            hold(fd);
            continue;
        }
        // A client that left before it was accepted must not hold up those behind it.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM)
            return;
        // Out of descriptors: the connections that have not asked yet are given up first; if
        // that frees none, the pending ones wait a moment rather than spin the event loop.
        if (!m_connections.isEmpty()) {
            while (!m_connections.isEmpty())
                drop(m_connections.first());
            // drop() closes the descriptors at once, though the objects live on for a while, so
            // the next accept can succeed.
            continue;
        }
        // The queue is still not empty, so an enabled notifier would fire again immediately.
        m_notifier->setEnabled(false);
        m_acceptAgain.start();
        return;
    }
}

// Takes over the descriptor. Reading comes last because it may already drop the connection.
void ShowRequestListener::hold(int fd)
{
    // The list is in order of arrival: with eight held, a ninth client pushes out the oldest.
    if (m_connections.size() >= MaxConnections)
        drop(m_connections.first());
    auto *connection = new Connection(fd, this);
    m_connections.append(connection);
    connect(&connection->notifier, &QSocketNotifier::activated, this,
            [this, connection] { readFrom(connection); });
    connect(&connection->silence, &QTimer::timeout, this, [this, connection] { drop(connection); });
    // A later start sends its request right after connecting; it is often here already.
    readFrom(connection);
}

void ShowRequestListener::readFrom(Connection *connection)
{
    char buffer[64];
    const ssize_t count = ::recv(connection->fd, buffer, sizeof buffer, 0);
    // Nothing has come yet, as may happen on the first read from hold(); the notifier calls again
    // when something does.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count <= 0) {
        drop(connection);
        return;
    }
    connection->received.append(buffer, count);
    const auto verdict = ShowRequest::read(
        std::string_view(connection->received.constData(), connection->received.size()));
    if (verdict == ShowRequest::Verdict::Waiting)
        return;
    if (verdict == ShowRequest::Verdict::Complete)
        ::send(connection->fd, ShowRequest::answer.data(), ShowRequest::answer.size(),
               MSG_NOSIGNAL);
    drop(connection);
    // Emitted last, so that the client has its answer however long the slots take. Only the local
    // verdict is used, as the connection is already dropped.
    if (verdict == ShowRequest::Verdict::Complete)
        emit showRequested();
}

void ShowRequestListener::drop(Connection *connection)
{
    m_connections.removeOne(connection);
    // Disabled before the close, because the next accepted client may get the same descriptor
    // number while this object still awaits its deletion.
    connection->notifier.setEnabled(false);
    connection->silence.stop();
    connection->close();
    // It may be the sender of the signal being handled.
    connection->deleteLater();
}
