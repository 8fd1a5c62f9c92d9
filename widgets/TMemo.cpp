// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"

#include <QKeyEvent>
#include <QPainter>

// Keeps the text as one string that typing changes only at its end; each change asks for a
// repaint, which draws the whole string again.
TMemo::TMemo(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TMemo::setPlainText(const QString &text)
{
    m_text = text;
    update();
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        // On empty text this does nothing.
        m_text.chop(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_text += QLatin1Char('\n');
        break;
    default:
        // The empty test comes first because at(0) needs a character; keys without printable text,
        // such as Escape, go on to the base class.
        if (event->text().isEmpty() || !event->text().at(0).isPrint())
            return QWidget::keyPressEvent(event);
        m_text += event->text();
    }
    update();
}

void TMemo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    // Without a word-wrap flag, only newlines in the text start a new line.
    painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, m_text);
}
