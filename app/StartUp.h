// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TApplication;

// Prefers the X11 platform in a Wayland session unless the user chose one, so that the calendar
// keeps its fixed place and its stacking.
void preferX11InWaylandSession(int argc, char **argv);

// Sets the application's title and creates the calendar window; the application's icon, the
// About window and the screen size dialog follow, in that order, once its first frame is seen.
void createForms(TApplication &application);

// The whole run of the program; returns its exit code.
int runQuendra(int &argc, char **argv);
