#pragma once

#include <QImage>
#include <QString>

// An SVG image rendered at its own size in device-independent pixels, sharp at any device pixel
// ratio: the image holds size × ratio pixels and carries the ratio.
QImage renderSvg(const QString &path, qreal devicePixelRatio);
