// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>

// The address of a local socket at `path`, or nothing where the path is too long for one.
inline std::optional<sockaddr_un> localSocketAddress(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= int(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return address;
}
