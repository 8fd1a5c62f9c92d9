// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window with a fixed place goes on the screens there are. It keeps its place where that
// lies wholly inside the available area (work area, without panels) of one screen. Otherwise it
// goes to the primary screen's available area, as far from its right and bottom edges as from
// those of a full-HD desktop, moved further in only as far as it must be to lie wholly inside.
// With no screen at all it keeps its place.
QPoint placeOnScreens(const QRect &stored, const QList<QRect> &availableAreas, int primary);
