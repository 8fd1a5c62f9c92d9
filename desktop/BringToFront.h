// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Shows a window and brings it to the front, whatever state it was in.
void bringToFront(QWidget *window);
