// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A child process held in one state for as long as a test row needs it, then ended and reaped.
class ChildProcess
{
public:
    enum State { Sleeping, Stopped, StoppedWithOddName, Zombie, Reaped };

    explicit ChildProcess(State state) : m_state(state)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            // The name a command may have: its state follows the last parenthesis, not this one.
            if (state == StoppedWithOddName)
                ::prctl(PR_SET_NAME, "x) R (y", 0, 0, 0);
            if (state == Stopped || state == StoppedWithOddName)
                std::raise(SIGSTOP);
            if (state == Sleeping)
                ::pause();
            ::_exit(0);
        }
        if (m_pid < 0)
            return;
        siginfo_t info{};
        if (state == Stopped || state == StoppedWithOddName)
            m_ready = ::waitid(P_PID, id_t(m_pid), &info, WSTOPPED | WNOWAIT) == 0;
        else if (state == Zombie)
            m_ready = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT) == 0;
        else if (state == Reaped)
            m_ready = ::waitpid(m_pid, nullptr, 0) == m_pid;
        else
            m_ready = true; // asleep in pause(): a process that runs
    }
    ~ChildProcess()
    {
        if (m_pid > 0 && m_state != Reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }

private:
    State m_state;
    pid_t m_pid = -1;
    bool m_ready = false;
};
