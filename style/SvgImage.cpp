// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgImage.h"

#include <QImageReader>

QImage renderSvg(const QString &path, qreal devicePixelRatio)
{
    // hide.svg was rendered to hide.png and hide@2x.png.
    const QString stem = path.chopped(4);
    const bool large = devicePixelRatio > 1;
    QImageReader reader(large ? stem + "@2x.png" : stem + ".png", "png");
    // Told the format, the reader still tries every image plugin on the file unless told not to,
    // and the SVG one would load QtSvg.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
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
