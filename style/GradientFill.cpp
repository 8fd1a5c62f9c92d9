// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradientFill.h"

#include <QPainter>

// Draws the band as rectangles one logical pixel high, each in the colour bandRow() gives; a band
// without rows draws nothing.
void fillGradientRows(QPainter &painter, const GradientMath::Gradient &gradient,
                      GradientMath::Band band, int width)
{
    for (int row = 0; row < band.rows; ++row)
        painter.fillRect(QRectF(0, band.top + row, width, 1),
                         QColor::fromRgba(GradientMath::bandRow(gradient, row, band.rows)));
}
