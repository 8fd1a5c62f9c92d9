// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the gamma curve as C++ tables: every channel's expanded value, and for each compressed
// value from 1 to 255 the least expanded value that compresses to it or above; and every
// channel's light on the sRGB curve. The curve rises,
// so counting the thresholds at or below a value compresses it exactly as the formula does.
#include "GammaCurve.h"

#include <cstdio>

namespace {

// Twelve numbers to a line.
const char *separator(int index)
{
    return index == 0 ? "\n    " : index % 12 ? ", " : ",\n    ";
}

} // namespace

int main()
{
    std::printf("// Made by gamma_tables from GammaCurve.h.\n#pragma once\n\n#include <cstdint>\n\n"
                "namespace GammaTables {\n\ninline constexpr std::uint16_t Expanded[256] = {");
    for (int channel = 0; channel < 256; ++channel)
        std::printf("%s%u", separator(channel),
                    unsigned(GammaCurve::expand(std::uint8_t(channel))));
    std::printf("\n};\n\ninline constexpr std::uint16_t CompressThresholds[255] = {");
    int level = 0;
    for (int expanded = 0; expanded < 65536; ++expanded) {
        const int compressed = GammaCurve::compress(std::uint16_t(expanded));
        if (compressed < level) {
            std::fprintf(stderr, "gamma_tables: the curve falls at %d\n", expanded);
            return 1;
        }
        for (; level < compressed; ++level)
            std::printf("%s%d", separator(level), expanded);
    }
    if (level != 255) {
        std::fprintf(stderr, "gamma_tables: the curve ends at %d, not 255\n", level);
        return 1;
    }
    // Exactly the formula's doubles, so that a contrast reads the same as computed at run time.
    std::printf("\n};\n\ninline constexpr double SrgbLinear[256] = {");
    for (int channel = 0; channel < 256; ++channel)
        std::printf("%s%.17g", separator(channel), GammaCurve::srgbLinear(std::uint8_t(channel)));
    std::printf("\n};\n\n} // namespace GammaTables\n");
    return 0;
}
