#include "TBGRAPanel.h"

#include "GradientMath.h"
#include "StyleValues.h"

#include <QPainter>

QImage paintPanel(QSize size, qreal devicePixelRatio, QRgb start, QRgb end)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    const int w = size.width();
    const int h = size.height();
    for (int row = 0; row < h; ++row)
        painter.fillRect(QRectF(0, row, w, 1),
                         QColor::fromRgba(GradientMath::bandRow(start, end, row, h)));

    const int b = PanelStyle::BevelWidth;
    const QColor light = QColor::fromRgba(PanelStyle::BevelLight);
    const QColor dark = QColor::fromRgba(PanelStyle::BevelDark);
    painter.fillRect(QRect(0, 0, w - b, b), light);
    painter.fillRect(QRect(0, b, b, h - 2 * b), light);
    painter.fillRect(QRect(0, h - b, w, b), dark);
    painter.fillRect(QRect(w - b, 0, b, h - b), dark);
    return image;
}

TBGRAPanel::TBGRAPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBGRAPanel::setGradientStartColor(const QColor &color)
{
    m_start = color;
    dropImage();
}

void TBGRAPanel::setGradientEndColor(const QColor &color)
{
    m_end = color;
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
        m_image = paintPanel(size(), ratio, m_start.rgba(), m_end.rgba());
    QPainter(this).drawImage(0, 0, m_image);
}

void TBGRAPanel::resizeEvent(QResizeEvent *)
{
    m_image = {};
}
