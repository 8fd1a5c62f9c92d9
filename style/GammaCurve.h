// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

// The gamma curve of the colour mixing. The program reads it from tables made from these
// formulas at build time (style/gamma_tables), so that it does not load the maths library's
// power function for a few hundred values.
namespace GammaCurve {

constexpr double Gamma = 1.7;

inline std::uint16_t expand(std::uint8_t channel)
{
    return static_cast<std::uint16_t>(std::lround(65535.0 * std::pow(channel / 255.0, Gamma)));
}

inline std::uint8_t compress(std::uint16_t expanded)
{
    return static_cast<std::uint8_t>(
        std::lround(255.0 * std::pow(expanded / 65535.0, 1.0 / Gamma)));
}

} // namespace GammaCurve
