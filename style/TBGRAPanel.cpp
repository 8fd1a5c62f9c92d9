// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBGRAPanel.h"

#include "PanelPainter.h"

#include <QPainter>

// Paints from a cached image: a new colour or size empties it, and the next paint builds it again.
TBGRAPanel::TBGRAPanel(QWidget *parent) : QWidget(parent)
{
    // Qt then skips erasing the background, so the image has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBGRAPanel::setGradientStartColor(const QColor &color)
{
    m_gradient.start = color.rgba();
    dropImage();
}

void TBGRAPanel::setGradientEndColor(const QColor &color)
{
    m_gradient.end = color.rgba();
    dropImage();
}

void TBGRAPanel::dropImage()
{
    m_image = {};
    update();
}

void TBGRAPanel::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_image.isNull() || m_image.devicePixelRatio() != ratio)
        m_image = paintPanel(size(), ratio, m_gradient);
    QPainter(this).drawImage(0, 0, m_image);
}

void TBGRAPanel::resizeEvent(QResizeEvent *)
{
    // No update() is needed, as Qt repaints a resized widget itself.
    m_image = {};
}
