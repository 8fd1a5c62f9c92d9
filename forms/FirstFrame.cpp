// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The input that can run a handler; pointer moves only change how things look.
bool startsAnAction(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

FirstFrame &FirstFrame::of(QWidget *window)
{
    if (auto *existing = window->findChild<FirstFrame *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new FirstFrame(window);
}

FirstFrame::FirstFrame(QWidget *window) : QObject(window), m_window(window)
{
    // The window itself may get no paint event at all when its children cover it, so the paints
    // of all of them are watched, together with the input that must not overtake the steps.
    QCoreApplication::instance()->installEventFilter(this);
}

void FirstFrame::defer(std::function<void()> step)
{
    if (m_ran)
        step();
    else
        m_steps.push_back(std::move(step));
}

bool FirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (startsAnAction(event)) {
        run();
    } else if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
               static_cast<QWidget *>(watched)->window() == m_window) {
        // The backing store is flushed before the event that paints returns; what is posted now
        // comes after it.
        m_painted = true;
        QMetaObject::invokeMethod(this, &FirstFrame::run, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrame::run()
{
    if (m_ran)
        return;
    m_ran = true;
    QCoreApplication::instance()->removeEventFilter(this);
    for (const auto &step : std::exchange(m_steps, {}))
        step();
}
