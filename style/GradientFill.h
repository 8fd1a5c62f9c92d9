// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GradientMath.h"

class QPainter;

// Paints `band` one row at a time across `width` pixels, from the gradient's start colour on the
// band's first row to its end colour on its last.
void fillGradientRows(QPainter &painter, const GradientMath::Gradient &gradient,
                      GradientMath::Band band, int width);
