// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder of the screen size files, ending in a slash: the users' folder on Windows, elsewhere
// the program's per-user data folder, which is created when missing. Empty where the user has no
// home folder at all.
QString screenSizeFolder();
