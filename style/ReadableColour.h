// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
qreal contrastRatio(const QColor &a, const QColor &b);

// The colour itself where it reaches the ratio against the background; else the colour moved
// towards white on a dark background, towards black on a light one, as little as reaches it.
QColor readableOn(const QColor &colour, const QColor &background, qreal ratio);
