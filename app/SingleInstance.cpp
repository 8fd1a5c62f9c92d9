// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "ProcessState.h"
#include "UserFolders.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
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

// Why `folder` cannot hold the lock and the socket, or nothing when it can. Only the program's
// own folder is made when it is missing: a runtime folder is the session's to make.
QString whyUnusable(const QString &folder, bool own)
{
    if (folder.isEmpty())
        return QStringLiteral("no runtime folder is set (XDG_RUNTIME_DIR)");
    // The XDG rules hold a relative path invalid: it would name a folder in the working folder.
    if (!folder.startsWith(QLatin1Char('/')))
        return QStringLiteral("it is not an absolute path");
    const QByteArray path = QFile::encodeName(folder);
    if (own && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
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

// Whether nobody holds the lock at `path`: an instance that ends removes its lock file, and one
// that dies leaves it unlocked. Tried rather than looked up, since /proc lists no holder that
// runs where this process cannot see it.
bool lockIsFree(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool unheld = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return unheld;
}

// The instance whose lock and socket go should the process end through exit() while it holds
// them: Qt's X11 platform ends the program so when its connection to the X server breaks, and
// no destructor on the stack runs then.
SingleInstance *holderAtExit = nullptr;

} // namespace

SingleInstance::SingleInstance(const QStringList &folders, const Patience &patience)
    : m_folders(folders), m_patience(patience)
{}

SingleInstance::~SingleInstance()
{
    if (holderAtExit == this)
        holderAtExit = nullptr;
    m_listener.reset();
    releaseLock();
}

void SingleInstance::releaseAtExit()
{
    if (!holderAtExit)
        return;
    // Only the files: exit() may come from inside the event loop, whose objects must stay.
    if (holderAtExit->m_listener)
        holderAtExit->m_listener->removeSocketFile();
    holderAtExit->releaseLock();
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
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString own = temporaryFolder() + QStringLiteral("/quendra-%1").arg(::geteuid());
    const QString unusable = whyUnusable(runtime, false);
    if (unusable.isEmpty())
        return {runtime, own};
    qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(runtime),
             qPrintable(unusable));
    const QString ownUnusable = whyUnusable(own, true);
    if (!ownUnusable.isEmpty()) {
        qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(own),
                 qPrintable(ownUnusable));
        return {};
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    return {own};
}

SingleInstance::Claim SingleInstance::claim()
{
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        switch (claimIn(m_folders.at(i), i == m_folders.size() - 1)) {
        case Outcome::Listening:
            registerReleaseAtExit();
            return Claim::Run;
        case Outcome::AnotherShown:
            return Claim::AnotherShown;
        case Outcome::AnotherUnanswered:
            return Claim::AnotherUnanswered;
        case Outcome::Unusable:
            break;
        }
    }
    qWarning("quendra: no private folder could be used, so this start runs without knowing of "
             "other starts and cannot be reached by later ones");
    return Claim::Run;
}

void SingleInstance::startAnswering()
{
    if (m_listener)
        m_listener->startAnswering();
}

void SingleInstance::registerReleaseAtExit()
{
    static const bool registered = std::atexit(releaseAtExit) == 0;
    if (registered)
        holderAtExit = this;
}

SingleInstance::Outcome SingleInstance::claimIn(const QString &folder, bool own)
{
    const QString unusable = whyUnusable(folder, own);
    if (!unusable.isEmpty()) {
        qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(folder),
                 qPrintable(unusable));
        return Outcome::Unusable;
    }
    const QDir dir(folder);
    const QByteArray lockPath = QFile::encodeName(dir.filePath(fileName("lock")));
    const QByteArray socketPath = QFile::encodeName(dir.filePath(fileName("socket")));
    QString failure;
    // A holder that ends while it is asked frees the lock: the start then tries it again.
    for (int round = 0; round < 3; ++round) {
        if (takeLock(lockPath, &failure)) {
            // An instance that took the socket over from a stopped one listens without the lock,
            // and so does one whose lock file was removed under it.
            struct stat status;
            const Reply reply = ::lstat(socketPath.constData(), &status) == 0
                                    ? askToShow(
                                          socketPath, [] { return pid_t(0); }, m_patience)
                                    : Reply::NoOne;
            if (reply == Reply::Shown || reply == Reply::Unanswered) {
                releaseLock();
                return reply == Reply::Shown ? Outcome::AnotherShown : unanswered(socketPath);
            }
            if (listen(socketPath, &failure))
                return Outcome::Listening;
            releaseLock();
            break;
        }
        if (!failure.isEmpty())
            break;
        struct stat lock;
        const bool named = ::stat(lockPath.constData(), &lock) == 0;
        // A holder that ends while it is asked leaves no one to name: then the lock is free.
        const auto holder = [&] {
            const pid_t pid = named ? flockHolder(lock.st_dev, lock.st_ino) : -1;
            return pid < 0 && lockIsFree(lockPath) ? pid_t(0) : pid;
        };
        switch (askToShow(socketPath, holder, m_patience)) {
        case Reply::Shown:
            return Outcome::AnotherShown;
        case Reply::Unanswered:
            return unanswered(socketPath);
        case Reply::NoOne:
            if (round < 2)
                continue;
            break;
        case Reply::NotRunning:
            break;
        }
        // The lock's holder is stopped: this start takes the socket over, so that later starts
        // reach a window that answers.
        qWarning("quendra: another instance holds \"%s\" but is stopped or cannot be looked at; "
                 "starting anyway",
                 lockPath.constData());
        if (listen(socketPath, &failure))
            return Outcome::Listening;
        break;
    }
    qWarning("quendra: cannot use the folder \"%s\": %s", qPrintable(folder), qPrintable(failure));
    return Outcome::Unusable;
}

SingleInstance::Outcome SingleInstance::unanswered(const QByteArray &socketPath) const
{
    qWarning("quendra: the running instance at \"%s\" has not answered within %.1f s; it runs, "
             "so no second one is started",
             socketPath.constData(), double(m_patience.running.count()) / 1000);
    return Outcome::AnotherUnanswered;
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
