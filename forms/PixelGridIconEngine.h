// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

// An icon whose picture lies on a square grid of whole units, kept sharp at any size and scale:
// drawn at the largest whole multiple of its grid that fits the box with up to one unit cut off
// along each edge (where the picture keeps its margin and shadow), unscaled and centred on a
// device pixel. Only a box smaller still gets the picture scaled down to fit.
class PixelGridIconEngine : public QIconEngine
{
public:
    // `pictureFile`: an SVG file of the resources, rendered at build time at 1× and 2× its grid
    // and read by Qt's SVG icon engine for any other size, only when such a size is first drawn.
    PixelGridIconEngine(const QString &pictureFile, int gridSize);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    const QIcon &picture();
    const QPixmap &rendered(int multiple);

    const QString m_pictureFile;
    const int m_gridSize;
    QIcon m_picture;
    // The build-time renderings at 1× and 2× the grid, read when first drawn.
    QPixmap m_rendered[2];
};
