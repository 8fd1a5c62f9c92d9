// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The process a test row asks about: this one, the first, an id that names none, or a child
// held in one state for as long as the row needs it, then ended and reaped.
class ProcessOfKind
{
public:
    enum Kind {
        Self,
        First,
        NoPid,
        NegativePid,
        Sleeping,
        Stopped,
        StoppedWithOddName,
        Zombie,
        Reaped
    };

    explicit ProcessOfKind(Kind kind) : m_kind(kind)
    {
        switch (kind) {
        case Self:
            m_pid = ::getpid();
            break;
        case First:
            m_pid = 1;
            break;
        case NoPid:
            m_pid = 0;
            break;
        case NegativePid:
            m_pid = -1;
            break;
        default:
            m_ready = startChild();
            return;
        }
        m_ready = true;
    }
    ~ProcessOfKind()
    {
        if (isChild() && m_pid > 0 && m_kind != Reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ProcessOfKind(const ProcessOfKind &) = delete;
    ProcessOfKind &operator=(const ProcessOfKind &) = delete;

    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }

private:
    bool isChild() const { return m_kind >= Sleeping; }

    bool startChild()
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            // The name a command may have: its state follows the last parenthesis, not this one.
            if (m_kind == StoppedWithOddName)
                ::prctl(PR_SET_NAME, "x) R (y", 0, 0, 0);
            if (m_kind == Stopped || m_kind == StoppedWithOddName)
                std::raise(SIGSTOP);
            if (m_kind == Sleeping)
                ::pause();
            ::_exit(0);
        }
        if (m_pid < 0)
            return false;
        siginfo_t info{};
        switch (m_kind) {
        case Stopped:
        case StoppedWithOddName:
            return ::waitid(P_PID, id_t(m_pid), &info, WSTOPPED | WNOWAIT) == 0;
        case Zombie:
            return ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT) == 0;
        case Reaped:
            return ::waitpid(m_pid, nullptr, 0) == m_pid;
        default:
            return true; // asleep in pause(): a process that runs
        }
    }

    Kind m_kind;
    pid_t m_pid = -1;
    bool m_ready = false;
};
