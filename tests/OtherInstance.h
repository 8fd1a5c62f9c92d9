// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShowRequest.h"

#include <QByteArray>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A running instance in a child process, in plain system calls as an older build would serve:
// it takes the lock, then is slow, stops itself or hangs, as the test chooses.
class OtherInstance
{
public:
    enum class Then {
        AnswersLate, // listens at once and answers after `lateMs`
        ListensLate, // listens only after `lateMs`, then answers
        Stops,       // listens, then stops as SIGSTOP stops it
        StopsFirst,  // stops before it listens
        Hangs,       // listens and never answers
        Misanswers,  // listens and answers every request with other words
        EndsLate,    // takes the lock, waiting for it if held; `lateMs` later removes the lock
                     // file and ends, as an instance that quits does
        DiesLate,    // as EndsLate, but leaves the lock file, as a killed one does
    };

    OtherInstance(const QByteArray &lockPath, const QByteArray &socketPath, Then then, int lateMs)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_report) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            run(lockPath, socketPath, then, lateMs, ready[1]);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_report[1]);
        char byte;
        m_ready = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (m_ready && (then == Then::Stops || then == Then::StopsFirst)) {
            int status = 0;
            m_ready = ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
        }
    }
    ~OtherInstance()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_report[0]);
    }

    bool ready() const { return m_pid > 0 && m_ready; }
    // How many requests it answered, once it has answered (-1 before or without).
    int requestsAnswered() const
    {
        int count = -1;
        pollfd readable = {m_report[0], POLLIN, 0};
        if (::poll(&readable, 1, 5000) == 1 && ::read(m_report[0], &count, sizeof count) != 4)
            count = -1;
        return count;
    }

private:
    static void tell(int fd)
    {
        const char byte = 'r';
        if (::write(fd, &byte, 1) != 1)
            ::_exit(1);
    }

    void run(const QByteArray &lockPath, const QByteArray &socketPath, Then then, int lateMs,
             int ready)
    {
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
        if (then == Then::EndsLate || then == Then::DiesLate) {
            // Ready once it holds the lock or waits in line for it.
            const bool held = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
            tell(ready);
            if (held || ::flock(lock, LOCK_EX) == 0)
                ::usleep(lateMs * 1000);
            if (then == Then::EndsLate)
                ::unlink(lockPath.constData());
            return;
        }
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
            return;
        if (then == Then::StopsFirst) {
            tell(ready);
            std::raise(SIGSTOP);
            return;
        }
        if (then == Then::ListensLate) {
            tell(ready);
            ::usleep(lateMs * 1000);
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(server, 64) != 0)
            return;
        if (then != Then::ListensLate)
            tell(ready);
        if (then == Then::Stops)
            std::raise(SIGSTOP);
        if (then == Then::Stops || then == Then::Hangs)
            ::pause();
        if (then == Then::AnswersLate)
            ::usleep(lateMs * 1000);
        // Each request waiting in the queue is taken, as the event loop takes them when it comes.
        int answered = 0;
        pollfd pending = {server, POLLIN, 0};
        while (::poll(&pending, 1, 300) == 1) {
            const int client = ::accept(server, nullptr, nullptr);
            char request[32] = {};
            if (::recv(client, request, sizeof request - 1, 0) ==
                    ssize_t(ShowRequest::request.size()) &&
                ShowRequest::read(request) == ShowRequest::Verdict::Complete) {
                const std::string_view answer =
                    then == Then::Misanswers ? "quendra-other\n" : ShowRequest::answer;
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                ++answered;
            }
            ::close(client);
        }
        if (::write(m_report[1], &answered, sizeof answered) != sizeof answered)
            ::_exit(1);
        ::pause();
    }

    pid_t m_pid = -1;
    bool m_ready = false;
    int m_report[2] = {-1, -1};
};
