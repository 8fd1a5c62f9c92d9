// SPDX-License-Identifier: GPL-3.0-or-later
#include "SizedFace.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Where QFontMetrics starts a box that no glyph has widened yet.
constexpr qreal NoInk = 100000;

// One line, as QPainter lays out the text it draws: unwrapped, and wide enough that no alignment
// moves it.
QTextLine layOut(QTextLayout &layout, const QRawFont &face, const QTextOption &option)
{
    layout.setRawFont(face);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    return line;
}

// Scripts that a size clone measures and draws as the QFont does, where the family has them
// (tests/tst_sizedface.cpp). Not Arabic: there the ink Qt measures in the QFont comes out a pixel
// wider than that of the clone's glyphs as laid out (DejaVu Sans).
std::optional<QFontDatabase::WritingSystem> ownWritingSystem(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin:
        return QFontDatabase::Latin;
    case QChar::Script_Greek:
        return QFontDatabase::Greek;
    case QChar::Script_Cyrillic:
        return QFontDatabase::Cyrillic;
    default:
        return std::nullopt;
    }
}

QTextOption inDirectionOf(const QPainter &painter)
{
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    return option;
}

} // namespace

SizedFace::SizedFace(const QFont &font, qreal dpi)
    : m_face(QRawFont::fromFont(font)), m_font(font), m_dpi(dpi),
      m_writingSystems(QFontDatabase::writingSystems(m_face.familyName()))
{}

SizedFace SizedFace::resized(const QFont &sized) const
{
    // Qt loads a point size at whole pixels, rounded from hundredths.
    const qreal pixels =
        sized.pixelSize() > 0
            ? sized.pixelSize()
            : qRound(std::floor(sized.pointSizeF() * m_dpi / 72 * 100 + 0.5) / 100);
    SizedFace face = *this;
    face.m_face.setPixelSize(pixels);
    face.m_font = sized;
    return face;
}

bool SizedFace::covers(const QString &text) const
{
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.cbegin(), characters.cend(), [this](uint c) {
        if (!m_face.supportsCharacter(c))
            return false;
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            return true;
        const auto system = ownWritingSystem(script);
        return system && m_writingSystems.contains(*system);
    });
}

qreal SizedFace::horizontalAdvance(const QString &text) const
{
    if (!covers(text))
        return QFontMetricsF(m_font).horizontalAdvance(text);
    QTextLayout layout(text);
    return layOut(layout, m_face, {}).horizontalAdvance();
}

QRectF SizedFace::boundingRect(const QString &text) const
{
    if (!covers(text))
        return QFontMetricsF(m_font).boundingRect(text);
    return ink(text, true);
}

QRectF SizedFace::tightBoundingRect(const QString &text) const
{
    if (!covers(text))
        return QFontMetricsF(m_font).tightBoundingRect(text);
    return ink(text, false);
}

// The glyphs' boxes joined as Qt's font engines join them: a glyph's right and bottom edges
// start from whole pixels, and glyphs without an advance (marks) do not count.
QRectF SizedFace::ink(const QString &text, bool withinLine) const
{
    // No text, no box, as QFontMetricsF has it.
    if (text.isEmpty())
        return {};
    QTextLayout layout(text);
    const QTextLine line = layOut(layout, m_face, {});
    qreal left = NoInk, top = withinLine ? -line.ascent() : NoInk, right = 0, bottom = 0;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = m_face.advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (advances[i].x() == 0)
                continue;
            const QRectF box = m_face.boundingRect(glyphs[i]);
            const qreal x = positions[i].x() + box.x();
            const qreal y = positions[i].y() - line.ascent() + box.y();
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, std::ceil(x) + box.width());
            bottom = std::max(bottom, std::ceil(y) + box.height());
        }
    }
    const qreal least = withinLine ? line.ascent() + line.descent() : 0;
    // As in Qt, a box that no glyph widened (accents alone) is empty, not of negative width.
    return QRectF(left, top, std::max<qreal>(0, right - left), std::max(least, bottom - top));
}

void SizedFace::drawCentred(QPainter &painter, const QRect &rect, const QString &text) const
{
    if (!covers(text)) {
        painter.setFont(m_font);
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    QTextLayout layout(text);
    const QTextLine line = layOut(layout, m_face, inDirectionOf(painter));
    const QRectF area(rect);
    const qreal height = line.ascent() + line.descent();
    const qreal top = area.y() + (area.height() - height) / 2;
    const QRectF bounds(area.x() + (area.width() - line.naturalTextWidth()) / 2, top,
                        line.naturalTextWidth(), height);
    // What overflows its rectangle is cut at its edges.
    const bool clip = !area.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(area.x() + (area.width() - line.horizontalAdvance()) / 2, top));
    if (clip)
        painter.restore();
}

void SizedFace::drawOnBaseline(QPainter &painter, const QPointF &baseline,
                               const QString &text) const
{
    if (!covers(text)) {
        painter.setFont(m_font);
        painter.drawText(baseline, text);
        return;
    }
    QTextLayout layout(text);
    const QTextLine line = layOut(layout, m_face, inDirectionOf(painter));
    line.draw(&painter, QPointF(baseline.x(), baseline.y() - line.ascent()));
}

int roundedAsFontMetrics(qreal value)
{
    return int(std::floor(value + 0.5));
}

QRect roundedAsFontMetrics(const QRectF &rect)
{
    return QRect(roundedAsFontMetrics(rect.x()), roundedAsFontMetrics(rect.y()),
                 roundedAsFontMetrics(rect.width()), roundedAsFontMetrics(rect.height()));
}
