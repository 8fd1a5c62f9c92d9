// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgImage.h"

#include <QResource>

#include <cstring>

namespace {

// The pixels as the build wrote them: width and height, then premultiplied ARGB32 rows. Copied
// out, since the resource data need not be aligned for 32-bit pixels.
QImage builtImage(const QString &file)
{
    const QResource resource(file);
    quint32 size[2] = {};
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, resource.data(), sizeof size);
    if (resource.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
                 QImage::Format_ARGB32_Premultiplied);
    // 32-bit rows need no padding, so the image's bytes are the rows as written.
    std::memcpy(image.bits(), resource.data() + sizeof size, image.sizeInBytes());
    return image;
}

} // namespace

QImage renderSvg(const QString &path, qreal devicePixelRatio)
{
    // hide.svg was rendered to hide.argb and hide@2x.argb.
    const QString stem = path.chopped(4);
    const bool large = devicePixelRatio > 1;
    QImage image = builtImage(large ? stem + "@2x.argb" : stem + ".argb");
    if (image.isNull())
        return image;
    const QSize ownSize = large ? image.size() / 2 : image.size();
    const QSize wanted(qRound(ownSize.width() * devicePixelRatio),
                       qRound(ownSize.height() * devicePixelRatio));
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
