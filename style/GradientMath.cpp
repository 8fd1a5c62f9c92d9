// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradientMath.h"

#include "GammaTables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace GradientMath {

std::uint16_t expand(std::uint8_t channel)
{
    return GammaTables::Expanded[channel];
}

std::uint8_t compress(std::uint16_t expanded)
{
    // The result is the number of thresholds at or below the value, so the table has to be sorted
    // upwards.
    const auto &thresholds = GammaTables::CompressThresholds;
    return static_cast<std::uint8_t>(
        std::upper_bound(std::begin(thresholds), std::end(thresholds), expanded) -
        std::begin(thresholds));
}

static int mixChannel(int start, int end, double t)
{
    const double a = expand(static_cast<std::uint8_t>(start));
    const double b = expand(static_cast<std::uint8_t>(end));
    return compress(static_cast<std::uint16_t>(std::lround(a + (b - a) * t)));
}

QRgb mix(QRgb start, QRgb end, double t)
{
    // The clamp keeps each mixed channel between its two ends, so it fits 16 bits again.
    t = std::clamp(t, 0.0, 1.0);
    return qRgba(mixChannel(qRed(start), qRed(end), t), mixChannel(qGreen(start), qGreen(end), t),
                 mixChannel(qBlue(start), qBlue(end), t), qAlpha(start));
}

QRgb bandRow(const Gradient &gradient, int row, int rows)
{
    // A single row would divide by zero, so it takes the start colour. Of 5 rows, row 2 gets t =
    // 0.5 and row 4 gets 1.
    return rows > 1 ? mix(gradient.start, gradient.end, double(row) / (rows - 1)) : gradient.start;
}

int roundHalfEven(long long numerator, long long denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    // Division truncates towards zero; this makes it round down, so -3 / 2 has quotient -2 and
    // remainder 1.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const long long twice = 2 * remainder;
    // An exact half moves up only from an odd quotient: 5 / 2 gives 2, 7 / 2 gives 4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

BodyBands bodyBands(int height, int percent)
{
    const int line = roundHalfEven(static_cast<long long>(height) * percent, 100);
    // For height 10 at 35 percent the line is 3.5, rounded to 4: the upper band has rows 0 to 3,
    // the lower one 7 rows from row 3. The clamp covers a line at 0.
    const int lowerTop = std::max(0, line - 1);
    return {{0, line}, {lowerTop, height - lowerTop}};
}

} // namespace GradientMath
