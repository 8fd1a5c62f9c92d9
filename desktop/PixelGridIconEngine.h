// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <vector>

// An icon drawn anew for each small size it is shown at, so that every line stays on the pixels:
// each drawing is rendered at build time at 1× and 2× and shown unscaled, centred on a device
// pixel. The largest one that fits the box is taken, its margin and shadow cut off where the box
// is a little smaller; a box smaller than every drawing gets the smallest scaled down, and one
// much larger than every drawing gets the scalable picture at a whole multiple of its grid.
class PixelGridIconEngine : public QIconEngine
{
public:
    struct Drawing {
        // An SVG file of the resources, whose renderings the build made.
        QString file;
        int pixels;
        // Pixels along each edge that hold only margin or shadow, which may be cut off.
        int margin;
    };

    // `scalablePicture`: the SVG picture on a grid of `gridSize` pixels, read by Qt's SVG icon
    // engine, where there is one, only for the sizes beyond the drawings.
    PixelGridIconEngine(const QString &scalablePicture, int gridSize,
                        std::vector<Drawing> drawings);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    // Qt's default leaves what the picture does not cover uninitialised; this is transparent.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    // The sizes shown without scaling: each drawing, its double, and the drawing less its
    // margin, so that a tray host that takes the icon's pixels over D-Bus can pick one made for
    // its slot (22 pixels, most often) instead of scaling another.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    QPixmap fitting(int side, QIcon::Mode mode, QIcon::State state);
    const QPixmap &rendered(std::size_t drawing, int multiple);

    const QString m_scalablePicture;
    const int m_gridSize;
    const std::vector<Drawing> m_drawings;
    QIcon m_picture;
    // Each drawing's renderings at 1× and 2×, read when first shown.
    std::vector<QPixmap> m_rendered;
};
