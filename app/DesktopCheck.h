// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// False, after saying on standard error that there is no desktop to show the window on, when the
// program would run on X11 and no X display can be opened. Qt itself would abort there.
bool desktopIsThere(int argc, char **argv);
