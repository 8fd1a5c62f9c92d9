#pragma once

#include <QFont>
#include <QStringList>

#include <optional>

// The font at the largest point size, on steps of `step` below the font's own size and not under
// `smallest`, at which the widest of `names` is at most `room` pixels wide (its ink, as
// QFontMetrics::boundingRect measures it); none when even `smallest` is too big. A font sized in
// pixels is only taken as it is.
std::optional<QFont> largestFittingFont(const QFont &font, const QStringList &names, int room,
                                        qreal smallest, qreal step);
