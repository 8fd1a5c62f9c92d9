// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPlacementWatcher.h"

#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Each screen signal leads to place(), which works out the position afresh from the geometry the
// window had at construction, so earlier moves never add up. The window must therefore have its
// stored geometry before this object is made.
ScreenPlacementWatcher::ScreenPlacementWatcher(QWidget *window)
    : QObject(window), m_window(window), m_stored(window->geometry())
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        place();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenPlacementWatcher::place);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenPlacementWatcher::place);
    place();
}

void ScreenPlacementWatcher::watch(QScreen *screen)
{
    // Qt drops these connections when the screen object is destroyed, so a removed screen needs no
    // undoing.
    connect(screen, &QScreen::geometryChanged, this, &ScreenPlacementWatcher::place);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenPlacementWatcher::place);
}

void ScreenPlacementWatcher::place()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen *screen : screens)
        areas.append(screen->availableGeometry());
    // The areas are in the order of the screens, so the index fits both lists; with no primary
    // screen it is -1, and the window gets its stored corner.
    m_window->move(
        placeOnScreens(m_stored, areas, screens.indexOf(QGuiApplication::primaryScreen())));
}
