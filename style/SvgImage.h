// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// An SVG image of the resources as rendered at build time, at 1× and 2× of its own size in
// device-independent pixels. The image for a device pixel ratio holds size × ratio pixels and
// carries the ratio; any other ratio gets one of the two renderings, scaled.
QImage renderSvg(const QString &path, qreal devicePixelRatio);
