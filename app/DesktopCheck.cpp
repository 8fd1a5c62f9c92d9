// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopCheck.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// The value of Qt's option `-name value` (or `--name value`), or null.
const char *optionValue(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char *option = argv[i] + (std::strncmp(argv[i], "--", 2) == 0 ? 2 : 1);
        if (argv[i][0] == '-' && std::strcmp(option, name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

} // namespace

bool desktopIsThere(int argc, char **argv)
{
    const char *platform = optionValue(argc, argv, "platform");
    const QByteArray chosen = platform ? QByteArray(platform) : qgetenv("QT_QPA_PLATFORM");
    // Left to Qt: another platform, or Qt's own choice in a Wayland session.
    if (chosen.isEmpty() ? !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                         : !chosen.startsWith("xcb"))
        return true;
    const char *argument = optionValue(argc, argv, "display");
    const QByteArray display = argument ? QByteArray(argument) : qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "quendra: there is no desktop to show the window on: DISPLAY is not "
                             "set\n");
        return false;
    }
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(display.constData(), &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == 0)
        return true;
    // A server without the screen that the name asks for (":0.7") is as unusable to Qt as none.
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        std::fprintf(stderr,
                     "quendra: there is no desktop to show the window on: the display \"%s\" "
                     "has no screen %d\n",
                     display.constData(), screen);
    else
        std::fprintf(stderr,
                     "quendra: there is no desktop to show the window on: the display \"%s\" "
                     "cannot be opened\n",
                     display.constData());
    return false;
}
