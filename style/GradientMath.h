// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

#include <cstdint>

// Colour mixing in gamma-expanded 16-bit values, so that the middle of a gradient keeps the
// brightness the eye expects instead of the muddy middle of a plain 8-bit mix.
namespace GradientMath {

// The curve of GammaCurve.h.
std::uint16_t expand(std::uint8_t channel);
std::uint8_t compress(std::uint16_t expanded);

// The two colours of a gradient, named so that they cannot change places unnoticed.
struct Gradient {
    QRgb start;
    QRgb end;
};

// t runs from 0 (start) to 1 (end); alpha is taken from the start colour.
QRgb mix(QRgb start, QRgb end, double t);

// Colour of row `row` of a band `rows` high that shows the gradient's start colour on its first
// row and its end colour on its last.
QRgb bandRow(const Gradient &gradient, int row, int rows);

// round(numerator / denominator) with a half going to the even neighbour, exactly, for the
// pixel placements where a float product such as 0.35 * 10 would miss the half.
int roundHalfEven(long long numerator, long long denominator);

struct Band {
    int top;
    int rows;
};

// The two gradient bands of a button body `height` rows high: the first ends at the rounded
// `percent` line, the second starts one row above it so that they overlap by one row.
struct BodyBands {
    Band upper;
    Band lower;
};
BodyBands bodyBands(int height, int percent);

} // namespace GradientMath
