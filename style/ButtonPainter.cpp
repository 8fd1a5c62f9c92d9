// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonPainter.h"

#include "GradientFill.h"
#include "GradientMath.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using GradientMath::roundHalfEven;

// Returns top left corners in logical pixels. For a button 100 wide with a glyph of 16, a margin
// of 5 and a caption of 40, the block is 61 wide and its half, 30.5, rounds to 30: the glyph
// starts at 50 - 30 = 20 and the caption at 20 + 16 + 5 = 41.
ButtonPlacement placeButtonContent(QSize button, QSize glyph, QSize caption, int glyphMargin,
                                   bool pressed)
{
    const int centreX = roundHalfEven(button.width(), 2);
    const int centreY = roundHalfEven(button.height(), 2);
    ButtonPlacement placement;
    if (glyph.isEmpty()) {
        placement.caption.setX(centreX - roundHalfEven(caption.width(), 2));
    } else {
        // An empty caption arrives as QSize(), whose width is -1; the clamp keeps that from
        // shortening the block.
        const int block = glyph.width() + glyphMargin + std::max(0, caption.width());
        placement.glyph = {centreX - roundHalfEven(block, 2),
                           centreY - roundHalfEven(glyph.height(), 2)};
        placement.caption.setX(placement.glyph.x() + glyph.width() + glyphMargin);
    }
    placement.caption.setY(centreY - roundHalfEven(caption.height(), 2));
    if (pressed) {
        placement.glyph += ButtonStyle::PressedShift;
        placement.caption += ButtonStyle::PressedShift;
    }
    return placement;
}

namespace {

void paintBody(QPainter &painter, QSize body, ButtonStyle::State state)
{
    // A body 40 rows high has its line at 14: the upper band covers rows 0 to 13, the lower one
    // rows 13 to 39. The shared row looks the same from both, as Gradient1 ends in the colour
    // Gradient2 starts with.
    const auto bands = GradientMath::bodyBands(body.height(), ButtonStyle::Gradient1EndPercent);
    fillGradientRows(painter, ButtonStyle::Gradient1, bands.upper, body.width());
    fillGradientRows(painter, ButtonStyle::Gradient2, bands.lower, body.width());

    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so an inset of half its width keeps the whole stroke inside
    // the body.
    const qreal inset = ButtonStyle::BorderWidth / 2.0;
    painter.setPen(
        QPen(QColor::fromRgba(ButtonStyle::borderColor(state)), ButtonStyle::BorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(inset, inset, body.width() - ButtonStyle::BorderWidth,
                                   body.height() - ButtonStyle::BorderWidth),
                            ButtonStyle::RoundX, ButtonStyle::RoundY);

    // Border and bands alike end at the rounded outline: the corners outside it are erased.
    QPainterPath outside;
    // The path's default odd-even rule leaves out the area inside both shapes, so only the corners
    // between them get filled.
    outside.addRect(QRectF(QPointF(0, 0), body));
    outside.addRoundedRect(QRectF(QPointF(0, 0), body), ButtonStyle::RoundX, ButtonStyle::RoundY);
    // This mode removes what is there in proportion to the source's alpha, so opaque black clears
    // it. The mode stays set on the painter, so erasing has to come last.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
}

// One box pass across rows and columns of a premultiplied image.
void boxBlur(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    const int span = 2 * radius + 1;
    // Pixels are read from this copy because the loop overwrites the image while neighbours still
    // need the old values.
    QImage source = image.copy();
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int line = 0; line < lines; ++line) {
            auto pixel = [&](QImage &img, int i) -> QRgb & {
                const int x = horizontal ? i : line;
                const int y = horizontal ? line : i;
                return reinterpret_cast<QRgb *>(img.scanLine(y))[x];
            };
            for (int i = 0; i < length; ++i) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = i - radius; k <= i + radius; ++k) {
                    // Pixels beyond the edge count as transparent: they add nothing, yet the
                    // divisor stays the full span, so the blur fades out at the border.
                    if (k < 0 || k >= length)
                        continue;
                    const QRgb p = pixel(source, k);
                    sum[0] += qAlpha(p);
                    sum[1] += qRed(p);
                    sum[2] += qGreen(p);
                    sum[3] += qBlue(p);
                }
                // All four sums are rounded down by the same divisor, so no colour exceeds its
                // alpha and the pixel stays validly premultiplied.
                pixel(image, i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            }
        }
        // The column pass has to read the result of the row pass, not the original.
        source = image.copy();
    };
    pass(true);
    pass(false);
}

// A blurred copy of the caption in the shadow colour, with room for the blur around it.
QImage captionShadow(const ButtonContent &content, QSize captionSize, int pad)
{
    const qreal dpr = content.devicePixelRatio;
    QImage shadow((captionSize + QSize(2 * pad, 2 * pad)) * dpr,
                  QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    shadow.fill(Qt::transparent);
    {
        // The painter's scope ends before the blur works on the pixels directly.
        QPainter painter(&shadow);
        painter.setFont(content.font);
        painter.setPen(QColor::fromRgba(ButtonStyle::TextShadowColor));
        // drawText() takes the baseline, so the ascent is added to put the top of the text at the
        // padding.
        painter.drawText(QPointF(pad, pad + QFontMetrics(content.font).ascent()), content.caption);
    }
    // Three box passes come close to a Gaussian of the shadow's radius.
    const int boxRadius = std::max(1, qRound(ButtonStyle::TextShadowRadius * dpr / 2.5));
    for (int i = 0; i < 3; ++i)
        boxBlur(shadow, boxRadius);
    return shadow;
}

} // namespace

// Layers go from back to front: body, caption shadow, glyph, caption. The shadow therefore never
// darkens the glyph or the text.
QImage paintButton(const ButtonContent &content, ButtonStyle::State state)
{
    const qreal dpr = content.devicePixelRatio;
    QImage image(content.size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);

    // The body is one border width smaller than the button and sits at the top left, so it leaves
    // the last column and row free.
    QImage body((content.size - QSize(ButtonStyle::BorderWidth, ButtonStyle::BorderWidth)) * dpr,
                QImage::Format_ARGB32_Premultiplied);
    body.setDevicePixelRatio(dpr);
    body.fill(Qt::transparent);
    {
        QPainter painter(&body);
        paintBody(painter, body.deviceIndependentSize().toSize(), state);
    }

    QPainter painter(&image);
    painter.drawImage(0, 0, body);

    const QFontMetrics metrics(content.font);
    const QSize captionSize =
        content.caption.isEmpty()
            ? QSize()
            : QSize(metrics.horizontalAdvance(content.caption), metrics.height());
    const auto placement =
        placeButtonContent(content.size, content.glyphSize, captionSize, content.glyphMargin,
                           state == ButtonStyle::State::Clicked);
    if (!content.caption.isEmpty()) {
        // The padding of 10 holds the blur: at ratio 1, three passes of radius 2 spread the text
        // by 6 pixels.
        const int pad = 2 * ButtonStyle::TextShadowRadius;
        // Subtracting the padding puts the shadow's text, not its image, at the offset: for a
        // caption at (20, 10) the image goes to (15, 5) and its text to (25, 15).
        painter.drawImage(placement.caption + ButtonStyle::TextShadowOffset - QPoint(pad, pad),
                          captionShadow(content, captionSize, pad));
    }
    if (!content.glyph.isNull())
        painter.drawImage(QRectF(placement.glyph, content.glyphSize), content.glyph);
    if (!content.caption.isEmpty()) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(content.font);
        painter.setPen(QColor::fromRgba(ButtonStyle::FontColor));
        painter.drawText(QPointF(placement.caption.x(), placement.caption.y() + metrics.ascent()),
                         content.caption);
    }
    return image;
}
