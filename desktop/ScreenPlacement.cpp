// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPlacement.h"

#include <QSize>

#include <algorithm>

namespace {

// The desktop that the stored places were chosen on.
constexpr QSize designDesktop(1920, 1080);

} // namespace

QPoint placeOnScreens(const QRect &stored, const QList<QRect> &availableAreas, int primary)
{
    const bool fits = std::any_of(availableAreas.begin(), availableAreas.end(),
                                  [&](const QRect &area) { return area.contains(stored); });
    if (fits || primary < 0 || primary >= availableAreas.size())
        return stored.topLeft();
    const QRect area = availableAreas.at(primary);
    const int fromRight = designDesktop.width() - (stored.x() + stored.width());
    const int fromBottom = designDesktop.height() - (stored.y() + stored.height());
    const int x = area.x() + area.width() - fromRight - stored.width();
    const int y = area.y() + area.height() - fromBottom - stored.height();
    // An area smaller than the window keeps its top-left corner, where the header strip is.
    return {std::max(std::min(x, area.x() + area.width() - stored.width()), area.x()),
            std::max(std::min(y, area.y() + area.height() - stored.height()), area.y())};
}
