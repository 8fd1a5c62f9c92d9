// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLabel.h"

#include <QMouseEvent>
#include <QRawFont>

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}

namespace {

// The font engine scales design units to pixels in FreeType's fixed-point steps (16.16 scale,
// 26.6 result) and rounds each metric to whole pixels; the cell heights follow those roundings.
int scaledToPixels(qint64 designUnits, int pixelSize, qint64 unitsPerEm)
{
    const qint64 scale = (qint64(pixelSize) * 64 * 65536 + unitsPerEm / 2) / unitsPerEm;
    const qint64 scaled = (designUnits * scale + 0x8000) >> 16;
    return int((scaled + 32) >> 6);
}

// Qt sizes a font by its em: the largest pixel size whose character cell fits the height, worked
// out from the design metrics instead of loading the font at every size tried.
int pixelSizeForCellHeight(const QFont &font, int height)
{
    QRawFont design = QRawFont::fromFont(font);
    const qint64 unitsPerEm = qRound(design.unitsPerEm());
    design.setPixelSize(unitsPerEm);
    const qint64 ascent = qRound(design.ascent());
    const qint64 descent = qRound(design.descent());
    int pixels = height;
    while (pixels > 1 && scaledToPixels(ascent, pixels, unitsPerEm) +
                                 scaledToPixels(descent, pixels, unitsPerEm) >
                             height)
        --pixels;
    return pixels;
}

} // namespace

void TLabel::setFontHeight(int height)
{
    m_fontHeight = height;
    // A cell height becomes a size through the face's metrics, which loads the face: a label
    // waits for its first paint, unless its size follows its text.
    m_fontHeightPending = height > 0 && !m_autoSize;
    if (m_fontHeightPending)
        update();
    else
        applyFontHeight();
}

void TLabel::applyFontHeight()
{
    m_fontHeightPending = false;
    QFont chosen = font();
    chosen.setPixelSize(m_fontHeight < 0 ? -m_fontHeight
                                         : pixelSizeForCellHeight(chosen, m_fontHeight));
    setFont(chosen);
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on) {
        if (m_fontHeightPending)
            applyFontHeight();
        resize(sizeHint());
    }
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (m_fontHeightPending)
        applyFontHeight();
    QLabel::paintEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release goes to the label that was pressed, and accepted here it does not reach the
    // window underneath, which would take it for a click of its own.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TLabel::enterEvent(QEnterEvent *)
{
    emit mouseEnter();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_autoSize)
        resize(sizeHint());
}
