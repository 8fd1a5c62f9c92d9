// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "ShowRequestClient.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString fileName(const char *kind)
{
    return QStringLiteral("quendra-%1.%2").arg(::geteuid()).arg(QLatin1String(kind));
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why `folder` cannot hold the lock and the socket, or nothing when it can. A missing folder is
// made, private to the user.
QString whyUnusable(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("no runtime folder is set (XDG_RUNTIME_DIR)");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return systemError();
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return systemError();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (status.st_mode & 077)
        return QStringLiteral("other users can enter it");
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QStringList &folders, QObject *parent)
    : QObject(parent), m_folders(folders)
{}

SingleInstance::~SingleInstance()
{
    m_listener.reset();
    releaseLock();
}

void SingleInstance::releaseLock()
{
    if (m_lockFd < 0)
        return;
    // Removed while still locked, so that no start takes the lock of a file that is gone.
    ::unlink(m_lockPath.constData());
    ::close(m_lockFd);
    m_lockFd = -1;
}

QStringList SingleInstance::defaultFolders()
{
    return {qEnvironmentVariable("XDG_RUNTIME_DIR"),
            QDir::tempPath() + QStringLiteral("/quendra-%1").arg(::geteuid())};
}

bool SingleInstance::claim()
{
    for (const QString &folder : std::as_const(m_folders)) {
        switch (claimIn(folder)) {
        case Outcome::Listening:
            return true;
        case Outcome::AnotherShown:
            return false;
        case Outcome::Unusable:
            break;
        }
    }
    qWarning("quendra: no private folder could be used, so this start runs without knowing of "
             "other starts and cannot be reached by later ones");
    return true;
}

SingleInstance::Outcome SingleInstance::claimIn(const QString &folder)
{
    const QString unusable = whyUnusable(folder);
    if (!unusable.isEmpty()) {
        qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(folder),
                 qPrintable(unusable));
        return Outcome::Unusable;
    }
    const QDir dir(folder);
    const QByteArray lockPath = QFile::encodeName(dir.filePath(fileName("lock")));
    const QByteArray socketPath = QFile::encodeName(dir.filePath(fileName("socket")));
    QString failure;
    if (takeLock(lockPath, &failure)) {
        // An instance that took the socket over from one that did not answer listens without the
        // lock, and so does one whose lock file was removed under it.
        struct stat status;
        if (::lstat(socketPath.constData(), &status) == 0 && askToShow(socketPath, {})) {
            releaseLock();
            return Outcome::AnotherShown;
        }
        if (listen(socketPath, &failure))
            return Outcome::Listening;
        releaseLock();
    } else if (failure.isEmpty()) {
        if (askToShow(socketPath, std::chrono::seconds(5)))
            return Outcome::AnotherShown;
        // The lock's holder lives but does not answer: this start takes the socket over, so that
        // later starts reach a window that answers.
        qWarning("quendra: another instance holds \"%s\" but does not answer; starting anyway",
                 lockPath.constData());
        if (listen(socketPath, &failure))
            return Outcome::Listening;
    }
    qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(folder), qPrintable(failure));
    return Outcome::Unusable;
}

bool SingleInstance::takeLock(const QByteArray &path, QString *failure)
{
    // A file that was replaced between opening and locking is locked again under its new name.
    for (;;) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            *failure = QStringLiteral("the lock file cannot be opened: ") + systemError();
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                *failure = QStringLiteral("the lock file cannot be locked: ") + systemError();
            ::close(fd);
            return false;
        }
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            m_lockFd = fd;
            m_lockPath = path;
            return true;
        }
        ::close(fd);
    }
}

bool SingleInstance::listen(const QByteArray &path, QString *failure)
{
    auto listener = std::make_unique<ShowRequestListener>();
    const QString error = listener->listen(path);
    if (!error.isEmpty()) {
        *failure = QStringLiteral("the socket cannot be made: ") + error;
        return false;
    }
    m_listener = std::move(listener);
    connect(m_listener.get(), &ShowRequestListener::showRequested, this,
            &SingleInstance::showRequested);
    return true;
}
