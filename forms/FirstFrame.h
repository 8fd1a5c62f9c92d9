// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

// Work that the user cannot see, held back until a window's first frame is on screen. The steps
// run once, in the order given, right after the event that painted and flushed that frame, and
// never later than the first press of a key or button, which waits for them.
class FirstFrame : public QObject
{
    Q_OBJECT

public:
    // The window's own list of held-back steps, made on first use.
    static FirstFrame &of(QWidget *window);

    // Adds a step; once the steps have run, it runs at once.
    void defer(std::function<void()> step);
    bool hasRun() const { return m_ran; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstFrame(QWidget *window);
    void run();

    QWidget *const m_window;
    std::vector<std::function<void()>> m_steps;
    bool m_painted = false;
    bool m_ran = false;
};
