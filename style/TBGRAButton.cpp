// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBGRAButton.h"

#include "ButtonPainter.h"
#include "SvgImage.h"
#include "TBGRAButtonAccessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

void installAccessibleFactory()
{
    QAccessible::installFactory(TBGRAButtonAccessible::create);
}

} // namespace

// Before any button exists, so that assistive technology never meets one as a plain widget.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleFactory)

TBGRAButton::TBGRAButton(QWidget *parent) : QWidget(parent)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void TBGRAButton::setCaption(const QString &caption)
{
    m_caption = caption;
    dropImages();
}

void TBGRAButton::setGlyph(const QString &path)
{
    m_glyph = path;
    // A null image makes stateImage() render the new path at the next paint.
    m_glyphImage = {};
    dropImages();
}

void TBGRAButton::setGlyphMargin(int margin)
{
    m_glyphMargin = margin;
    dropImages();
}

void TBGRAButton::dropImages()
{
    // Caption, glyph and margin show in every state, so all cached images go at once; each is
    // painted again when its state is next shown.
    m_images = {};
    update();
}

// Paints a state's image on first use and returns a reference into the cache, so it must not be
// kept across a change that clears the cache.
const QImage &TBGRAButton::stateImage(ButtonStyle::State state)
{
    const qreal ratio = devicePixelRatioF();
    // On a screen with another pixel ratio, both the button images and the glyph have the wrong
    // resolution.
    if (ratio != m_imagesRatio) {
        m_images = {};
        m_glyphImage = {};
        m_imagesRatio = ratio;
    }
    // Without a path the glyph stays null, which paintButton() takes as no glyph.
    if (m_glyphImage.isNull() && !m_glyph.isEmpty())
        m_glyphImage = renderSvg(m_glyph, ratio);
    QImage &image = m_images[static_cast<int>(state)];
    if (image.isNull()) {
        ButtonContent content;
        content.size = size();
        content.devicePixelRatio = ratio;
        content.caption = m_caption;
        content.font = font();
        content.glyphMargin = m_glyphMargin;
        content.glyph = m_glyphImage;
        // The glyph carries its ratio, so 32 pixels at ratio 2 count as 16 here.
        content.glyphSize = m_glyphImage.deviceIndependentSize().toSize();
        image = paintButton(content, state);
    }
    return image;
}

void TBGRAButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, stateImage(state()));
}

// Compares the state before and after, so events that leave the look unchanged cost no repaint.
template <class Change> void TBGRAButton::changeState(Change &&change)
{
    const ButtonStyle::State before = state();
    change();
    if (state() != before)
        update();
}

void TBGRAButton::enterEvent(QEnterEvent *)
{
    changeState([this] { m_states.setPointerInside(true); });
}

void TBGRAButton::leaveEvent(QEvent *)
{
    changeState([this] { m_states.setPointerInside(false); });
}

void TBGRAButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    changeState([this] { m_states.leftPressed(); });
}

void TBGRAButton::mouseMoveEvent(QMouseEvent *event)
{
    // While held the button keeps the mouse, so leaving and coming back show up only as moves.
    if (!m_states.isHeld())
        return;
    changeState([&] { m_states.setPointerInside(rect().contains(event->position().toPoint())); });
}

void TBGRAButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    bool completed = false;
    changeState([&] {
        // The position has to be updated first, because leftReleased() judges the click by whether
        // the pointer is inside.
        m_states.setPointerInside(rect().contains(event->position().toPoint()));
        completed = m_states.leftReleased();
    });
    // The signal goes out only after the state has settled, so a slot that hides the button finds
    // no press still held.
    if (completed)
        click();
}

void TBGRAButton::hideEvent(QHideEvent *event)
{
    // The platform's leave for a window hidden under the pointer (the hide button's own click)
    // may come only once it is shown again, which would paint the button twice.
    m_states.hidden();
    QWidget::hideEvent(event);
}

void TBGRAButton::click()
{
    emit clicked();
}

void TBGRAButton::resizeEvent(QResizeEvent *)
{
    // The glyph is kept, as it depends only on path and ratio. Qt repaints a resized widget by
    // itself, so no update() is needed.
    m_images = {};
}

void TBGRAButton::changeEvent(QEvent *event)
{
    // The font is painted into the cached images, so they are stale once it changes.
    if (event->type() == QEvent::FontChange)
        dropImages();
    QWidget::changeEvent(event);
}
