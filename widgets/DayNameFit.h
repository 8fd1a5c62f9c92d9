// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

#include <optional>

// The font at the largest point size, on steps of `step` below the font's own size and not under
// `smallest`, at which every one of `names`, centred by its advance in `room` pixels, lies
// inside them with its advance and its ink; none when even `smallest` is too big. A font sized
// in pixels is only taken as it is.
std::optional<QFont> largestFittingFont(const QFont &font, const QStringList &names, int room,
                                        qreal smallest, qreal step);
