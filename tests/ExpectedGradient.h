// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

#include <cmath>

// The gamma-corrected gradient worked out again from its definition, in long double, so that the
// tests take no expected colour from the code they test: each 8-bit channel v becomes
// 65535 × (v / 255)^1.7 rounded, the expanded values are mixed linearly and rounded, and the
// result goes back through the inverse mapping.
namespace ExpectedGradient {

inline int expand(int channel)
{
    return int(std::lround(65535.0L * std::pow(channel / 255.0L, 1.7L)));
}

inline int compress(int expanded)
{
    return int(std::lround(255.0L * std::pow(expanded / 65535.0L, 1 / 1.7L)));
}

inline QRgb mix(QRgb start, QRgb end, long double t)
{
    auto channel = [t](int a, int b) {
        const long double ea = expand(a);
        return compress(int(std::lround(ea + (expand(b) - ea) * t)));
    };
    return qRgb(channel(qRed(start), qRed(end)), channel(qGreen(start), qGreen(end)),
                channel(qBlue(start), qBlue(end)));
}

} // namespace ExpectedGradient
