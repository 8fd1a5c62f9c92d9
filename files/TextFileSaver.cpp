// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFileSaver.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

EFCreateError::EFCreateError(const QString &path)
    : std::runtime_error(QStringLiteral("Unable to create file \"%1\"").arg(path).toStdString())
{}

EWriteError::EWriteError() : std::runtime_error("Stream write error") {}

namespace {

#ifdef Q_OS_UNIX
bool syncData(QSaveFile &file)
{
    return fdatasync(file.handle()) == 0;
}

// Writes the folder's entries to the disk, so that a renamed file survives a power cut.
bool syncFolder(const QString &path)
{
    const int folder =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    // EINVAL: a file system that keeps no folder to sync.
    const bool synced = fsync(folder) == 0 || errno == EINVAL;
    close(folder);
    return synced;
}
#else
// Elsewhere the file's own commit is all the platform offers through Qt.
bool syncData(QSaveFile &)
{
    return true;
}

bool syncFolder(const QString &)
{
    return true;
}
#endif

} // namespace

void saveTextFile(const QString &path, const QByteArray &bytes)
{
    // A bare name would land in whatever the working folder happens to be.
    if (QFileInfo(path).isRelative())
        throw EFCreateError(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(path);
    // commit() goes on after a failed flush or sync of its own and puts the file in place all the
    // same, so the bytes must be on the disk before it is called.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !syncData(file)) {
        file.cancelWriting();
        throw EWriteError();
    }
    // All that is left to fail is putting the file in its place under its name.
    if (!file.commit())
        throw EFCreateError(path);
    // The folder that the new file was renamed in, the link's target's where `path` is a link.
    if (!syncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath()))
        throw EWriteError();
}
