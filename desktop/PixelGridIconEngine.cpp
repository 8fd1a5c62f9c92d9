// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelGridIconEngine.h"

#include "SvgImage.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

PixelGridIconEngine::PixelGridIconEngine(const QString &scalablePicture, int gridSize,
                                         std::vector<Drawing> drawings)
    : m_scalablePicture(scalablePicture), m_gridSize(gridSize), m_drawings(std::move(drawings)),
      m_rendered(m_drawings.size() * 2)
{}

const QPixmap &PixelGridIconEngine::rendered(std::size_t drawing, int multiple)
{
    QPixmap &pixmap = m_rendered[drawing * 2 + std::size_t(multiple - 1)];
    if (pixmap.isNull())
        pixmap = QPixmap::fromImage(renderSvg(m_drawings[drawing].file, multiple));
    return pixmap;
}

QPixmap PixelGridIconEngine::fitting(int side, QIcon::Mode mode, QIcon::State state)
{
    // The largest rendering that fits once its margin is cut off; of two of one size, the one
    // drawn for it rather than doubled.
    int best = -1;
    int bestMultiple = 0;
    for (int multiple = 1; multiple <= 2; ++multiple)
        for (std::size_t i = 0; i < m_drawings.size(); ++i) {
            const int pixels = m_drawings[i].pixels * multiple;
            const int bestPixels =
                best < 0 ? 0 : m_drawings[std::size_t(best)].pixels * bestMultiple;
            if (pixels - 2 * m_drawings[i].margin * multiple <= side && pixels > bestPixels) {
                best = int(i);
                bestMultiple = multiple;
            }
        }
    // Well beyond the drawings, the scalable picture at a whole multiple of its grid, up to one
    // unit cut off along each edge, where an SVG renderer is at hand.
    const int multiple = side / (m_gridSize - 2);
    if (multiple > 2) {
        if (m_picture.isNull())
            m_picture = QIcon(m_scalablePicture);
        const int pixels = multiple * m_gridSize;
        QPixmap pixmap = m_picture.pixmap(QSize(pixels, pixels), 1.0, mode, state);
        if (pixmap.size() == QSize(pixels, pixels))
            return pixmap;
    }
    if (best >= 0)
        return rendered(std::size_t(best), bestMultiple);
    // Smaller than every drawing: the smallest, scaled down.
    const auto smallest =
        std::min_element(m_drawings.begin(), m_drawings.end(),
                         [](const Drawing &a, const Drawing &b) { return a.pixels < b.pixels; });
    return rendered(std::size_t(smallest - m_drawings.begin()), 1)
        .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PixelGridIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                                QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = qFloor(std::min(rect.width(), rect.height()) * ratio);
    if (side < 1 || m_drawings.empty())
        return;
    QPixmap pixmap = fitting(side, mode, state);
    const QSize pixels = pixmap.size();
    pixmap.setDevicePixelRatio(ratio);
    // The top-left corner on a whole device pixel, so that the drawing stays on the pixels.
    const QPointF centre = QRectF(rect).center() * ratio;
    const QPointF corner(std::round(centre.x() - pixels.width() / 2.0),
                         std::round(centre.y() - pixels.height() / 2.0));
    painter->save();
    painter->setClipRect(rect);
    painter->drawPixmap(corner / ratio, pixmap);
    painter->restore();
}

QPixmap PixelGridIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QList<QSize> PixelGridIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    const auto add = [&sizes](int side) {
        if (!sizes.contains(QSize(side, side)))
            sizes.append(QSize(side, side));
    };
    for (const Drawing &drawing : m_drawings) {
        add(drawing.pixels);
        add(drawing.pixels - 2 * drawing.margin);
        add(drawing.pixels * 2);
    }
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    return sizes;
}

QIconEngine *PixelGridIconEngine::clone() const
{
    return new PixelGridIconEngine(m_scalablePicture, m_gridSize, m_drawings);
}
