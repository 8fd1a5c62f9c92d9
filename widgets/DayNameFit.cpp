// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNameFit.h"

#include <algorithm>
#include <cmath>

namespace {

qreal widestAdvance(const SizedFace &face, const QStringList &names)
{
    qreal most = 0;
    for (const QString &name : names)
        most = std::max(most, face.horizontalAdvance(name));
    return most;
}

// The width a name takes centred by its advance: the advance itself, or more where the ink
// overhangs it, since what overhangs one side needs as much room on the other. Measured unrounded,
// as the name is placed: a rounded advance lets a name that is a fraction wider reach the edge.
qreal widestCentred(const SizedFace &face, const QStringList &names)
{
    qreal most = 0;
    for (const QString &name : names) {
        const QRectF ink = face.boundingRect(name);
        const qreal advance = face.horizontalAdvance(name);
        most = std::max({most, advance, advance - 2 * ink.left(), 2 * ink.right() - advance});
    }
    return most;
}

} // namespace

std::optional<SizedFace> largestFittingFace(const SizedFace &face, const QStringList &names,
                                            int room, qreal smallest, qreal step)
{
    const qreal largest = face.font().pointSizeF();
    const int lowestStep = largest > 0 ? int(std::floor((largest - smallest) / step + 1e-9)) : 0;
    SizedFace sized = face;
    // Measures at `stepsDown` steps below the largest size and leaves `sized` at that size.
    auto fitsBy = [&](qreal (*widest)(const SizedFace &, const QStringList &), int stepsDown) {
        if (stepsDown > 0) {
            QFont font = face.font();
            font.setPointSizeF(largest - stepsDown * step);
            sized = face.resized(font);
        }
        return widest(sized, names) <= room;
    };

    // Every size measured takes a clone of the face, or loads a font where the face lacks the
    // names' script, so guess from one measurement and only check the steps next to the guess.
    // Widths shrink a little faster than the size, as small sizes round down, so the guess is taken
    // one step larger. The advances, cheaper to measure than the ink, settle the size.
    int steps = 0;
    const qreal atLargest = widestAdvance(face, names);
    if (atLargest > room) {
        if (lowestStep < 1)
            return std::nullopt;
        const int guess = int(std::ceil((largest - largest * room / atLargest) / step - 1e-9));
        steps = std::clamp(guess - 1, 1, lowestStep);
        if (fitsBy(widestAdvance, steps)) {
            while (steps > 1 && fitsBy(widestAdvance, steps - 1))
                --steps;
        } else {
            do {
                if (++steps > lowestStep)
                    return std::nullopt;
            } while (!fitsBy(widestAdvance, steps));
        }
    }
    // Ink that overhangs its advance may take a step more.
    while (!fitsBy(widestCentred, steps))
        if (++steps > lowestStep)
            return std::nullopt;
    return sized;
}
