// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GradientMath.h"

#include <QPoint>
#include <QRgb>

// The one look shared by every gradient button and the bevel of the gradient panel.
namespace ButtonStyle {

enum class State { Normal, Hover, Clicked };
constexpr int StateCount = 3;

constexpr QRgb borderColor(State state)
{
    return state == State::Hover ? 0xFF97B6D7 : 0xFF3B71AB;
}
constexpr QRgb FontColor = 0xFF2A4172;
constexpr GradientMath::Gradient Gradient1 = {0xFFD2E6EF, 0xFF1175C8};
constexpr GradientMath::Gradient Gradient2 = {0xFF1175C8, 0xFFD2E6EF};
constexpr int Gradient1EndPercent = 35;
constexpr int BorderWidth = 1;
constexpr double RoundX = 1;
constexpr double RoundY = 1;
constexpr QRgb TextShadowColor = 0xFF000000;
constexpr QPoint TextShadowOffset = {5, 5};
constexpr int TextShadowRadius = 5;
constexpr int DefaultGlyphMargin = 5;
// Glyph and caption move by this much while the button is held down.
constexpr QPoint PressedShift = {1, 1};

} // namespace ButtonStyle

namespace PanelStyle {

// A raised bevel one pixel wide: light on the top and left edges, dark on the bottom and right.
constexpr int BevelWidth = 1;
constexpr QRgb BevelLight = qRgba(255, 255, 255, 180);
constexpr QRgb BevelDark = qRgba(0, 0, 0, 160);

} // namespace PanelStyle
