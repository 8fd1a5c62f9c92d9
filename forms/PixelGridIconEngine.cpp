// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelGridIconEngine.h"

#include "SvgImage.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

PixelGridIconEngine::PixelGridIconEngine(const QString &pictureFile, int gridSize)
    : m_pictureFile(pictureFile), m_gridSize(gridSize)
{}

const QIcon &PixelGridIconEngine::picture()
{
    if (m_picture.isNull())
        m_picture = QIcon(m_pictureFile);
    return m_picture;
}

const QPixmap &PixelGridIconEngine::rendered(int multiple)
{
    QPixmap &pixmap = m_rendered[multiple - 1];
    if (pixmap.isNull())
        pixmap = QPixmap::fromImage(renderSvg(m_pictureFile, multiple));
    return pixmap;
}

void PixelGridIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                                QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = qFloor(std::min(rect.width(), rect.height()) * ratio);
    // Up to one unit along each edge may be cut off.
    const int multiple = side / (m_gridSize - 2);
    if (multiple < 1) {
        picture().paint(painter, rect, Qt::AlignCenter, mode, state);
        return;
    }
    const int pixels = multiple * m_gridSize;
    // Trays at scales 1 to 2 get the images rendered at build time; only other sizes need the
    // SVG renderer.
    QPixmap pixmap = multiple <= 2 && mode == QIcon::Normal
                         ? rendered(multiple)
                         : picture().pixmap(QSize(pixels, pixels), 1.0, mode, state);
    pixmap.setDevicePixelRatio(ratio);
    // The top-left corner on a whole device pixel, so that the grid stays on the pixels.
    const QPointF centre = QRectF(rect).center() * ratio;
    const QPointF corner(std::round(centre.x() - pixels / 2.0),
                         std::round(centre.y() - pixels / 2.0));
    painter->save();
    painter->setClipRect(rect);
    painter->drawPixmap(corner / ratio, pixmap);
    painter->restore();
}

QIconEngine *PixelGridIconEngine::clone() const
{
    return new PixelGridIconEngine(m_pictureFile, m_gridSize);
}
