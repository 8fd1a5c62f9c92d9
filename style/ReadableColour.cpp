// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadableColour.h"

#include "GammaTables.h"

namespace {

// Alpha plays no part, so both colours count as opaque.
qreal luminance(const QColor &c)
{
    using GammaTables::SrgbLinear;
    return 0.2126 * SrgbLinear[c.red()] + 0.7152 * SrgbLinear[c.green()] +
           0.0722 * SrgbLinear[c.blue()];
}

// In whole 8-bit steps, as it will be painted, so that its contrast is the one measured.
QColor mix(const QColor &from, const QColor &to, qreal share)
{
    auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    // Dividing the lighter by the darker makes the order of arguments irrelevant, and 0.05 keeps
    // black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &colour, const QColor &background, qreal ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor white(Qt::white), black(Qt::black);
    const QColor far =
        contrastRatio(background, white) > contrastRatio(background, black) ? white : black;
    constexpr int Steps = 64;
    // Steps grow from 1/64, so the first colour that passes is the smallest move tried. Step 64
    // would be the far colour itself, which is returned below even if it misses the ratio.
    for (int step = 1; step < Steps; ++step) {
        const QColor moved = mix(colour, far, qreal(step) / Steps);
        if (contrastRatio(moved, background) >= ratio)
            return moved;
    }
    return far;
}
