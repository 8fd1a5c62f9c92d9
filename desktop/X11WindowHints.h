// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Asks an X11 window manager to offer no move for the window (no Alt+drag, no move from a window
// menu). Does nothing on other platforms.
void forbidUserMove(QWidget *window);

// Asks X11 task bars and pagers to leave the window out. Call before each show: window managers
// drop the state of a window that is hidden, and Qt keeps what it finds on one not yet shown.
void keepOutOfTaskBar(QWidget *window);

// Where the X server has the window's top-left corner, in the window's device-independent pixels;
// nothing where there is no X server to ask.
std::optional<QPoint> serverPosition(QWidget *window);
