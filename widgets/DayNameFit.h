// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SizedFace.h"

#include <QStringList>

#include <optional>

// The face at the largest point size, on steps of `step` below its font's own size and not under
// `smallest`, at which every one of `names`, centred by its advance in `room` pixels, lies
// inside them with its advance and its ink; none when even `smallest` is too big. A font sized
// in pixels is only taken as it is.
std::optional<SizedFace> largestFittingFace(const SizedFace &face, const QStringList &names,
                                            int room, qreal smallest, qreal step);
