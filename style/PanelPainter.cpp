// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPainter.h"

#include "GradientFill.h"
#include "StyleValues.h"

#include <QPainter>

// Paints in logical units onto an image scaled by the device pixel ratio, with the gradient first
// and the bevel blended over it.
QImage paintPanel(QSize size, qreal devicePixelRatio, const GradientMath::Gradient &gradient)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int w = size.width();
    const int h = size.height();
    fillGradientRows(painter, gradient, {0, h}, w);

    const int b = PanelStyle::BevelWidth;
    const QColor light = QColor::fromRgba(PanelStyle::BevelLight);
    const QColor dark = QColor::fromRgba(PanelStyle::BevelDark);
    // The four strips never overlap, since translucent colours would blend twice there. The top
    // right and bottom left corners belong to the dark edges.
    painter.fillRect(QRect(0, 0, w - b, b), light);
    painter.fillRect(QRect(0, b, b, h - 2 * b), light);
    painter.fillRect(QRect(0, h - b, w, b), dark);
    painter.fillRect(QRect(w - b, 0, b, h - b), dark);
    return image;
}
