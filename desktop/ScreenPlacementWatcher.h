// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

// Keeps a window with a stored place reachable: puts it where placeOnScreens says for the screens
// there are, at once and again whenever a screen comes or goes, the primary screen changes, or a
// screen changes its size or its work area. Owned by the window.
class ScreenPlacementWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ScreenPlacementWatcher(QWidget *window);

private:
    void watch(QScreen *screen);
    void place();

    QWidget *const m_window;
    const QRect m_stored;
};
