// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

// A reply from the X server, freed as libxcb asks.
template <class T> using XReply = std::unique_ptr<T, decltype(&free)>;

// The window's property `name` as the server holds it, whatever its type, up to 64 units long;
// null where the server does not answer.
inline XReply<xcb_get_property_reply_t> windowProperty(xcb_connection_t *x11, xcb_window_t window,
                                                       const QByteArray &name)
{
    const XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            x11, xcb_intern_atom(x11, false, uint16_t(name.size()), name.constData()), nullptr),
        &free);
    if (!atom)
        return {nullptr, &free};
    return {xcb_get_property_reply(
                x11,
                xcb_get_property(x11, false, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                nullptr),
            &free};
}
