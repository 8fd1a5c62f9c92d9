// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessState.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/sysmacros.h>
#include <unistd.h>

ProcessState processState(pid_t pid)
{
    // Callers pass -1 for a process they could not name.
    if (pid <= 0)
        return ProcessState::Unknown;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    // A file that cannot be opened means an ended process only where /proc works at all, which
    // this process's own entry shows.
    if (!file)
        return ::access("/proc/self/stat", R_OK) == 0 ? ProcessState::Gone : ProcessState::Unknown;
    std::string stat;
    std::getline(file, stat);
    // The state follows the command's name, which may itself hold spaces and parentheses.
    const std::string::size_type end = stat.rfind(')');
    // In "1234 (a) b) S 1" the last parenthesis is followed by a space and then the letter, hence
    // the 2. An empty read finds no parenthesis and ends here too.
    if (end == std::string::npos || end + 2 >= stat.size())
        return ProcessState::Unknown;
    switch (stat[end + 2]) {
    case 'T':
    case 't':
        return ProcessState::Stopped;
    case 'Z':
    case 'X':
        return ProcessState::Gone;
    default:
        return ProcessState::Running;
    }
}

pid_t flockHolder(dev_t device, ino_t inode)
{
    std::ifstream locks("/proc/locks");
    if (!locks)
        return -1;
    char file[64];
    // Written the way /proc/locks names a file, so that plain text can be compared: major 0xfe,
    // minor 0 and inode 5678 give "fe:00:5678".
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(device), minor(device),
                  static_cast<unsigned long>(inode));
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a process waiting for the lock is
    // listed with "->" and holds nothing.
    for (std::string line; std::getline(locks, line);) {
        char kind[16], mode[16], access[16], where[64];
        long pid = 0;
        // Skips the entry's number; the colons inside the file's field come later in the line.
        const char *fields = std::strchr(line.c_str(), ':');
        if (!fields || line.find("->") != std::string::npos ||
            std::sscanf(fields + 1, "%15s %15s %15s %ld %63s", kind, mode, access, &pid, where) !=
                5)
            continue;
        if (std::strcmp(kind, "FLOCK") == 0 && std::strcmp(where, file) == 0 && pid > 0)
            return pid_t(pid);
    }
    return -1;
}
