// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The Motif hints that window managers still read for the functions they offer on a window.
constexpr std::uint32_t HintsFunctions = 1u << 0;
constexpr std::uint32_t HintsDecorations = 1u << 1;
constexpr std::uint32_t FunctionClose = 1u << 5;

// The connection Qt draws on, or null on another platform.
xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atoms these hints use. They stay the same for as long as the server runs, so they are asked
// for once, all in one round trip.
struct Atoms {
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskBar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
};

const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms known = [connection] {
        Atoms interned;
        const std::pair<xcb_atom_t *, const char *> names[] = {
            {&interned.motifHints, "_MOTIF_WM_HINTS"},
            {&interned.state, "_NET_WM_STATE"},
            {&interned.skipTaskBar, "_NET_WM_STATE_SKIP_TASKBAR"},
            {&interned.skipPager, "_NET_WM_STATE_SKIP_PAGER"}};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(connection, 0,
                                         static_cast<std::uint16_t>(std::strlen(names[i].second)),
                                         names[i].second);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            if (reply)
                *names[i].first = reply->atom;
            std::free(reply);
        }
        return interned;
    }();
    return known;
}

xcb_window_t windowOf(QWidget *window)
{
    return static_cast<xcb_window_t>(window->winId());
}

} // namespace

void forbidUserMove(QWidget *window)
{
    xcb_connection_t *x11 = connection();
    if (!x11)
        return;
    const xcb_atom_t hints = atoms(x11).motifHints;
    if (hints == XCB_ATOM_NONE)
        return;
    // Closing stays possible; moving, resizing and the frame do not.
    const std::uint32_t value[5] = {HintsFunctions | HintsDecorations, FunctionClose, 0, 0, 0};
    xcb_change_property(x11, XCB_PROP_MODE_REPLACE, windowOf(window), hints, hints, 32, 5, value);
    xcb_flush(x11);
}

void keepOutOfTaskBar(QWidget *window)
{
    xcb_connection_t *x11 = connection();
    if (!x11)
        return;
    const Atoms &known = atoms(x11);
    const xcb_atom_t value[2] = {known.skipTaskBar, known.skipPager};
    xcb_change_property(x11, XCB_PROP_MODE_APPEND, windowOf(window), known.state, XCB_ATOM_ATOM, 32,
                        2, value);
    xcb_flush(x11);
}

std::optional<QPoint> serverPosition(QWidget *window)
{
    xcb_connection_t *x11 = connection();
    if (!x11)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
    const auto cookie = xcb_translate_coordinates(x11, windowOf(window), root, 0, 0);
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(x11, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint device(reply->dst_x, reply->dst_y);
    std::free(reply);
    return (QPointF(device) / window->devicePixelRatioF()).toPoint();
}

#else

// Only X11 window managers read such hints.
void forbidUserMove(QWidget *) {}
void keepOutOfTaskBar(QWidget *) {}
std::optional<QPoint> serverPosition(QWidget *)
{
    return std::nullopt;
}

#endif
