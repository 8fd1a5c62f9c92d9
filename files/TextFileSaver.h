// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A file that could not be created.
class EFCreateError : public std::runtime_error
{
public:
    explicit EFCreateError(const QString &path);
};

// Bytes that could not be written.
class EWriteError : public std::runtime_error
{
public:
    EWriteError();
};

// Replaces the file at `path` with exactly `bytes`. They go to a temporary file beside it that
// takes the file's place only once written and synced to the disk, so after a failed write,
// sync or rename the old file is as it was. The folder is synced last: should that fail, the
// new file is in place but may not survive a power cut, and that is reported too. A relative path
// cannot be created. Where the path is a symbolic link, its target is replaced and the link kept.
void saveTextFile(const QString &path, const QByteArray &bytes);
