// SPDX-License-Identifier: GPL-3.0-or-later
#include "BringToFront.h"

#include <QWidget>

// Clears just the minimized flag, so a maximized window comes back maximized.
void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
