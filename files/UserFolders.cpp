// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserFolders.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {

// Unset, empty and relative values all come back as an empty string, which the callers take as the
// cue for their next fallback.
QString absolutePathFrom(const char *variable)
{
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith(QLatin1Char('/')) ? value : QString();
}

QString homeFolder()
{
    const QString home = absolutePathFrom("HOME");
    if (!home.isEmpty())
        return home;
    // The entry is null when the database does not know the effective user.
    const passwd *entry = ::getpwuid(::geteuid());
    const QString recorded = entry ? QFile::decodeName(entry->pw_dir) : QString();
    return recorded.startsWith(QLatin1Char('/')) ? recorded : QString();
}

} // namespace

QString dataHomeFolder()
{
    const QString dataHome = absolutePathFrom("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        return dataHome;
    const QString home = homeFolder();
    // An unknown home must stay empty: appending to it would give /.local/share, at the root of
    // the file system.
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

QString temporaryFolder()
{
    const QString temporary = absolutePathFrom("TMPDIR");
    return temporary.isEmpty() ? QStringLiteral("/tmp") : temporary;
}
