// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValues.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

// What a gradient button shows, apart from its state.
struct ButtonContent {
    QSize size;
    qreal devicePixelRatio = 1;
    QString caption;
    QFont font;
    QImage glyph; // already rendered for devicePixelRatio; null when there is none
    QSize glyphSize;
    int glyphMargin = ButtonStyle::DefaultGlyphMargin;
};

struct ButtonPlacement {
    QPoint glyph;
    QPoint caption;
};

// Glyph, margin and caption form one block centred across the button; each is centred on its
// own vertically; every half rounds to the even neighbour.
ButtonPlacement placeButtonContent(QSize button, QSize glyph, QSize caption, int glyphMargin,
                                   bool pressed);

QImage paintButton(const ButtonContent &content, ButtonStyle::State state);
