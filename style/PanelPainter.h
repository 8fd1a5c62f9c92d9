// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GradientMath.h"

#include <QImage>
#include <QSize>

// The gradient panel's image: the gradient from top to bottom under a raised one-pixel bevel,
// on a transparent start so that translucent colours show nothing of a former image.
QImage paintPanel(QSize size, qreal devicePixelRatio, const GradientMath::Gradient &gradient);
