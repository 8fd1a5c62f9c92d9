// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's folders as the XDG Base Directory rules read them from the environment: a variable
// that is unset, empty or holds a relative path is ignored and the next rule applies, so that no
// file goes to the working folder or to the root of the file system.

// $XDG_DATA_HOME, else .local/share in the home folder: $HOME, else the one the password database
// gives the user. Empty when no home folder is known at all.
QString dataHomeFolder();

// $TMPDIR, else /tmp.
QString temporaryFolder();
