// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process that may not make any file longer than `bytes`, and returns
// what it returned, or "child failed" when the child did not end by itself: a write beyond the
// limit ends it unless SIGXFSZ is ignored, as the application object does.
inline QByteArray inChildWithFileSizeLimit(rlim_t bytes, const std::function<QByteArray()> &work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit = {bytes, bytes};
        QByteArray result = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? work() : "no limit";
        while (!result.isEmpty()) {
            const ssize_t written = write(channel[1], result.constData(), size_t(result.size()));
            if (written <= 0)
                break;
            result.remove(0, written);
        }
        _exit(0);
    }
    close(channel[1]);
    QByteArray result;
    char buffer[256];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, got);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "child failed";
    return result;
}
