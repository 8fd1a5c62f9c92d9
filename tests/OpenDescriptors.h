// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

// The numbers of the descriptors a process has open, as /proc lists them: this process's unless
// another is named.
inline QStringList openDescriptorNames(const QString &process = QStringLiteral("self"))
{
    return QDir(QStringLiteral("/proc/%1/fd").arg(process)).entryList(QDir::Files | QDir::System);
}

inline int openDescriptors()
{
    return int(openDescriptorNames().size());
}

// What each descriptor the process has open refers to, as /proc shows it: a path, or
// "socket:[N]" and the like.
inline QByteArrayList openDescriptorTargets(qint64 pid)
{
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(pid));
    QByteArrayList targets;
    for (const QString &name : openDescriptorNames(QString::number(pid))) {
        char target[4096] = {};
        if (::readlink(QFile::encodeName(folder.filePath(name)).constData(), target,
                       sizeof target - 1) > 0)
            targets.append(target);
    }
    return targets;
}
