# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a StatusNotifierItem's IconPixmap twice, as a host does, and writes each image.

Usage: sni_pixmaps.py BUS_NAME FOLDER
Writes FOLDER/WxH.rgba (8-bit RGBA rows) for each image of the first read and prints one line
an image: WxH and whether the second read gave the same bytes ("same" or "changed").
Exits 1 when the property cannot be read or holds no image.
"""

import sys

from gi.repository import Gio, GLib


def read_pixmaps(bus, name):
    reply = bus.call_sync(name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "IconPixmap")),
                          GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None)
    return [(width, height, bytes(data)) for width, height, data in reply.unpack()[0]]


def rgba(argb):
    # The item's pixels are ARGB32 in network byte order.
    out = bytearray(len(argb))
    out[0::4], out[1::4], out[2::4], out[3::4] = argb[1::4], argb[2::4], argb[3::4], argb[0::4]
    return bytes(out)


def main(argv):
    name, folder = argv[1], argv[2]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        first = read_pixmaps(bus, name)
        second = read_pixmaps(bus, name)
    except GLib.Error:
        return 1
    if not first:
        return 1
    for index, (width, height, data) in enumerate(first):
        with open("%s/%dx%d.rgba" % (folder, width, height), "wb") as out:
            out.write(rgba(data))
        same = index < len(second) and second[index] == (width, height, data)
        print("%dx%d %s" % (width, height, "same" if same else "changed"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
