#include "SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvg(const QString &path, qreal devicePixelRatio)
{
    QSvgRenderer renderer(path);
    QImage image(renderer.defaultSize() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
