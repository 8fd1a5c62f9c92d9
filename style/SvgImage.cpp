#include "SvgImage.h"

#include <QtMath>

QImage renderSvg(const QString &path, qreal devicePixelRatio) {
    // hide.svg was rendered to hide.png and hide@2x.png.
    const QString stem = path.chopped(4);
    const bool large = devicePixelRatio > 1;
    QImage image(large ? stem + "@2x.png" : stem + ".png");
    if (image.isNull())
        return image;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QSize ownSize = large ? image.size() / 2 : image.size();
    const QSize wanted(qRound(ownSize.width() * devicePixelRatio),
                       qRound(ownSize.height() * devicePixelRatio));
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
