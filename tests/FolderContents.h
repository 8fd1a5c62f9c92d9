// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

// What lies in a folder: each file's name with its bytes, each folder's name with "(folder)".
using Contents = QMap<QString, QByteArray>;

// Hidden entries count too, so that a temporary file left behind shows.
inline Contents folderContents(const QString &path)
{
    Contents contents;
    const auto filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo &entry : QDir(path).entryInfoList(filter)) {
        QFile file(entry.filePath());
        if (entry.isDir())
            contents[entry.fileName()] = "(folder)";
        else if (file.open(QIODevice::ReadOnly))
            contents[entry.fileName()] = file.readAll();
        else
            contents[entry.fileName()] = "(unreadable)";
    }
    return contents;
}
