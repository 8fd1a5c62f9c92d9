// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GradientMath.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A panel filled with a vertical gamma-corrected gradient under a raised one-pixel bevel. Its
// image is built once per size and device pixel ratio.
class TBGRAPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor GradientStartColor READ gradientStartColor WRITE setGradientStartColor)
    Q_PROPERTY(QColor GradientEndColor READ gradientEndColor WRITE setGradientEndColor)

public:
    explicit TBGRAPanel(QWidget *parent = nullptr);

    QColor gradientStartColor() const { return QColor::fromRgba(m_gradient.start); }
    void setGradientStartColor(const QColor &color);
    QColor gradientEndColor() const { return QColor::fromRgba(m_gradient.end); }
    void setGradientEndColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropImage();

    GradientMath::Gradient m_gradient = {0xFFFFFFFF, 0xFFFFFFFF};
    QImage m_image;
};
