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
// takes the file's place only once complete, so after a failure the old file is as it was.
void saveTextFile(const QString &path, const QByteArray &bytes);
