// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The Motif hints that window managers still read for the functions they offer on a window.
constexpr std::uint32_t HintsFunctions = 1u << 0;
// Marks the decorations field as set; without this flag the zero there would be ignored and the
// frame kept.
constexpr std::uint32_t HintsDecorations = 1u << 1;
// With the lowest functions bit clear, the bits set name what is offered; with it set they would
// name what is withheld.
constexpr std::uint32_t FunctionClose = 1u << 5;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, std::size_t length)
{
    // The 0 lets the server create an unknown atom, so XCB_ATOM_NONE comes back only when there is
    // no reply.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(length), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb leaves the reply to its caller to free, and free() accepts null.
    std::free(reply);
    return atom;
}

} // namespace

void forbidUserMove(QWidget *window)
{
    // This is null when Qt runs on another platform plugin, such as Wayland.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char name[] = "_MOTIF_WM_HINTS";
    const xcb_atom_t hints = internAtom(connection, name, sizeof name - 1);
    if (hints == XCB_ATOM_NONE)
        return;
    // Closing stays possible; moving, resizing and the frame do not.
    const std::uint32_t value[5] = {HintsFunctions | HintsDecorations, FunctionClose, 0, 0, 0};
    // The property's type is its own atom, and the third zero asks for no decorations. winId()
    // creates the native window if there is none yet.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), hints, hints, 32, 5, value);
    // xcb only queues requests; without the flush this one could wait in the buffer.
    xcb_flush(connection);
}

// An EWMH window manager takes this property as the starting state when the window is mapped, so
// the call belongs before showing it.
void keepOutOfTaskBar(QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char state[] = "_NET_WM_STATE";
    static const char skipTaskBar[] = "_NET_WM_STATE_SKIP_TASKBAR";
    static const char skipPager[] = "_NET_WM_STATE_SKIP_PAGER";
    const xcb_atom_t value[2] = {internAtom(connection, skipTaskBar, sizeof skipTaskBar - 1),
                                 internAtom(connection, skipPager, sizeof skipPager - 1)};
    // Appending keeps states already listed, where replacing would drop them.
    xcb_change_property(
        connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
        internAtom(connection, state, sizeof state - 1), XCB_ATOM_ATOM, 32, 2, value);
    xcb_flush(connection);
}

// Waits for the server's answer; the result is empty without an X11 connection or a reply.
std::optional<QPoint> serverPosition(QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Translating the window's own (0, 0) to the root gives an absolute position even inside a
    // window manager's frame.
    const auto cookie = xcb_translate_coordinates(
        connection, static_cast<xcb_window_t>(window->winId()), root, 0, 0);
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint device(reply->dst_x, reply->dst_y);
    std::free(reply);
    // At ratio 2, device pixel (301, 200) becomes (150.5, 100) and rounds to (151, 100).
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
