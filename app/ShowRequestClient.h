// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>

#include <sys/types.h>

// How long a later start waits for the instance it asks.
struct Patience {
    // For an instance whose process cannot be looked at (no /proc): after this it is taken for
    // one that hangs.
    std::chrono::milliseconds unseen{5000};
    // For one that runs, however slowly: a start under heavy load, or one waiting on
    // fontconfig's cache lock, takes tens of seconds.
    std::chrono::milliseconds running{120000};
};

enum class Reply {
    Shown,      // the instance took the request
    NoOne,      // nobody listens, and the lock is free or this start's own
    NotRunning, // the instance is stopped, or cannot be looked at and stayed silent
    Unanswered, // the instance runs but has not answered within the patience for it
};

// From a later start: asks the instance listening at `socketPath` to show its window. While the
// instance answering there, or else the lock's holder (`lockHolder`: its process, 0 when the lock
// is free or this start's own, -1 when that cannot be told), is seen to run, the request is
// waited for.
Reply askToShow(const QByteArray &socketPath, const std::function<pid_t()> &lockHolder,
                const Patience &patience);
