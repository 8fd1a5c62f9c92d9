// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenSizeFolder.h"

#include <QDir>
#include <QStandardPaths>

QString screenSizeFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/users/");
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Should this fail, saving the first file reports that it cannot be created.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
#endif
}
