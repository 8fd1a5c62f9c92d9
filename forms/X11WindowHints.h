#pragma once

class QWidget;

// Asks an X11 window manager to offer no move for the window (no Alt+drag, no move from a window
// menu). Does nothing on other platforms.
void forbidUserMove(QWidget *window);
