// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include "X11WindowHints.h"

#include <QCloseEvent>
#include <QMoveEvent>

namespace {

// Long enough for a window manager's drag to send its next step, short enough to look immediate.
constexpr int SettleMilliseconds = 150;
// A window manager that refuses the place this often in a row keeps the window where it wants.
constexpr int MostReturns = 3;

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    applyWindowFlags();
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &TForm::returnToPlace);
}

void TForm::setBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
}

void TForm::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TForm::setFormStyle(TFormStyle style)
{
    m_formStyle = style;
    applyWindowFlags();
}

void TForm::setShowInTaskBar(TShowInTaskBar show)
{
    m_showInTaskBar = show;
    applyWindowFlags();
}

void TForm::applyWindowFlags()
{
    // A tool window is the kind that desktops leave out of the task bar.
    Qt::WindowFlags flags = m_showInTaskBar == stNever ? Qt::Tool : Qt::Window;
    switch (m_borderStyle) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons.testFlag(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    }
    if (m_formStyle == fsSystemStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void TForm::setVisible(bool visible)
{
    if (visible && isHidden() && m_showInTaskBar == stNever)
        keepOutOfTaskBar(this);
    QWidget::setVisible(visible);
    // Once the platform window is shown, so that this replaces the hints Qt derives from the flags.
    if (visible && m_borderStyle == bsNone)
        forbidUserMove(this);
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!event->spontaneous()) {
        m_place = pos();
        return;
    }
    if (m_borderStyle != bsNone)
        return;
    if (pos() == m_place) {
        m_returns = 0;
        return;
    }
    // Nobody moves a frameless form but the program. A reparenting window manager can leave Qt
    // believing it elsewhere (the position of a configure event read while the frame was still
    // being put in place); where the server agrees that it is still in its place, setting that
    // place again has the window manager confirm it, and Qt takes the confirmation.
    if (serverPosition(this) == m_place)
        move(m_place);
    // Otherwise the window manager moved it (a modifier drag, a keyboard move, a "move to"
    // request), which a frameless form does not allow.
    else if (m_returns < MostReturns)
        m_settle.start();
}

void TForm::returnToPlace()
{
    if (pos() == m_place)
        return;
    ++m_returns;
    move(m_place);
}

void TForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}
