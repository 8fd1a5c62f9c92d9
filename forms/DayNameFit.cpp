#include "DayNameFit.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// The width a name takes centred by its advance: the advance itself, or more where the ink
// overhangs it, since what overhangs one side needs as much room on the other.
int widest(const QFont &font, const QStringList &names) {
    const QFontMetrics metrics(font);
    int most = 0;
    for (const QString &name : names) {
        const QRect ink = metrics.boundingRect(name);
        const int advance = metrics.horizontalAdvance(name);
        most = std::max(
            {most, advance, advance - 2 * ink.left(), 2 * (ink.left() + ink.width()) - advance});
    }
    return most;
}

} // namespace

std::optional<QFont> largestFittingFont(const QFont &font, const QStringList &names, int room,
                                        qreal smallest, qreal step) {
    const int atLargest = widest(font, names);
    if (atLargest <= room)
        return font;
    const qreal largest = font.pointSizeF();
    const int lowestStep = int(std::floor((largest - smallest) / step + 1e-9));
    if (largest <= 0 || lowestStep < 1)
        return std::nullopt;

    // Every size tried loads a font, so guess from the one measurement (widths grow in proportion
    // to the size, give or take a pixel of rounding) and only check the steps next to the guess.
    QFont sized = font;
    auto fits = [&](int stepsDown) {
        sized.setPointSizeF(largest - stepsDown * step);
        return widest(sized, names) <= room;
    };
    const int guess = int(std::ceil((largest - largest * room / atLargest) / step - 1e-9));
    int steps = std::clamp(guess, 1, lowestStep);
    if (fits(steps)) {
        while (steps > 1 && fits(steps - 1))
            --steps;
    } else {
        do {
            if (++steps > lowestStep)
                return std::nullopt;
        } while (!fits(steps));
    }
    sized.setPointSizeF(largest - steps * step);
    return sized;
}
