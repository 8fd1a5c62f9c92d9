// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenSizeFolder.h"

#ifndef Q_OS_WIN
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#endif

QString screenSizeFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/users/");
#else
    const QString dataHome = dataHomeFolder();
    // With no home folder known there is no folder to make; the files' names alone are refused.
    if (dataHome.isEmpty())
        return {};
    const QString folder = dataHome + QLatin1Char('/') + QCoreApplication::applicationName();
    // Should this fail, saving the first file reports that it cannot be created.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
#endif
}
