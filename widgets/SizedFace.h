// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

class QPainter;

// Short texts in a font's own face at other sizes. Each size of a QFont makes Qt match the font
// in fontconfig again and build an engine for it, most of what a further size costs at the first
// frame; a size clone of the face already loaded skips that. A text that the face has no glyphs
// for, or in a script other than Latin, Greek or Cyrillic, is measured and drawn in the QFont at
// that size, so fallback fonts still draw it. Measures and draws as QFontMetricsF and
// QPainter::drawText do with that QFont.
class SizedFace
{
public:
    // The face `font` is drawn in at its own size; `dpi` turns point sizes into pixels as the
    // paint device does.
    SizedFace(const QFont &font, qreal dpi);
    // The face at the size of `sized`, which is the same font at another size.
    SizedFace resized(const QFont &sized) const;

    const QFont &font() const { return m_font; }
    qreal horizontalAdvance(const QString &text) const;
    // The ink of the glyphs from the text's origin on the baseline, in the line's height at least,
    // as QFontMetricsF::boundingRect gives it.
    QRectF boundingRect(const QString &text) const;
    // The ink alone, as QFontMetricsF::tightBoundingRect gives it.
    QRectF tightBoundingRect(const QString &text) const;

    // As QPainter::drawText(rect, Qt::AlignCenter, text).
    void drawCentred(QPainter &painter, const QRect &rect, const QString &text) const;
    // As QPainter::drawText(baseline, text).
    void drawOnBaseline(QPainter &painter, const QPointF &baseline, const QString &text) const;

private:
    bool covers(const QString &text) const;
    QRectF ink(const QString &text, bool withinLine) const;

    QRawFont m_face;
    QFont m_font;
    qreal m_dpi;
    QList<QFontDatabase::WritingSystem> m_writingSystems;
};

// QFontMetrics' rounding of its exact measures, half up, also below zero.
int roundedAsFontMetrics(qreal value);
QRect roundedAsFontMetrics(const QRectF &rect);
