// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

// What a later start can tell of the instance it waits for, from /proc.
enum class ProcessState {
    Running, // runs or sleeps, however slowly: it will get to the request
    Stopped, // stopped by a signal or a debugger: it will not, until someone lets it go on
    Gone,    // no such process any more, or a zombie
    Unknown, // no process named, or no /proc to look in
};

ProcessState processState(pid_t pid);

// The process that holds the advisory lock (flock) on the file `device`/`inode`, or -1 when that
// cannot be told (no /proc, no holder listed).
pid_t flockHolder(dev_t device, ino_t inode);
