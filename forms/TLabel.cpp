#include "TLabel.h"

#include <QFontMetrics>
#include <QMouseEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}

void TLabel::setFontHeight(int height)
{
    m_fontHeight = height;
    QFont chosen = font();
    if (height < 0) {
        chosen.setPixelSize(-height);
    } else {
        // Qt sizes a font by its em; take the largest whose cell fits the height.
        for (int pixels = height; pixels > 1; --pixels) {
            chosen.setPixelSize(pixels);
            if (QFontMetrics(chosen).height() <= height)
                break;
        }
    }
    setFont(chosen);
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        resize(sizeHint());
}

void TLabel::mousePressEvent(QMouseEvent *)
{
    // Accepted, so that the window underneath does not take it for a click of its own.
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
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
