// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowRequestClient.h"

#include "LocalSocketAddress.h"
#include "ProcessState.h"
#include "ShowRequest.h"

#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto AskAgainAfter = std::chrono::milliseconds(50);
// How often the awaited process is looked at while its answer is due.
constexpr int LookAgainMs = 200;
// Bounds a connect to a full queue and the sending.
constexpr timeval StepLimit = {1, 0};

// HungUp also stands for a wrong answer; either way the caller leaves this connection.
enum class Wait { Answered, HungUp, Pending };

// Returns a connected socket with the whole request already sent, which the caller must close, or
// -1.
int connectTo(const sockaddr_un &address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &StepLimit, sizeof StepLimit);
    // A partial send counts as a failure. MSG_NOSIGNAL turns a peer that has hung up into an error
    // here instead of a SIGPIPE that would end this process.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::send(fd, ShowRequest::request.data(), ShowRequest::request.size(), MSG_NOSIGNAL) ==
            ssize_t(ShowRequest::request.size()))
        return fd;
    ::close(fd);
    return -1;
}

// The process that listens at the other end: the kernel keeps who called listen().
pid_t peerOf(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.pid;
}

// Waits for one short step only, so that the caller can look at the process in between. The caller
// keeps `received` across the steps, which joins an answer that comes in pieces.
Wait awaitAnswer(int fd, std::string &received)
{
    pollfd readable = {fd, POLLIN, 0};
    if (::poll(&readable, 1, LookAgainMs) <= 0)
        return Wait::Pending;
    char buffer[32];
    const ssize_t count = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // poll also wakes up when the other end closes; recv then gives 0 or an error.
    if (count <= 0)
        return Wait::HungUp;
    received.append(buffer, count);
    // The answer has 14 bytes: after the 8 of "quendra-" the wait goes on.
    if (received.size() < ShowRequest::answer.size())
        return Wait::Pending;
    return received == ShowRequest::answer ? Wait::Answered : Wait::HungUp;
}

// Whether to give up waiting for `awaited`, and with what reply.
std::optional<Reply> giveUp(pid_t awaited, Clock::duration waited, const Patience &patience)
{
    switch (processState(awaited)) {
    case ProcessState::Stopped:
        return Reply::NotRunning;
    case ProcessState::Gone:
        return Reply::NoOne;
    case ProcessState::Running:
        // `waited` counts from the start of askToShow, not of this connection, so an instance that
        // keeps hanging up cannot renew the patience.
        if (waited >= patience.running)
            return Reply::Unanswered;
        return std::nullopt;
    case ProcessState::Unknown:
        if (waited >= patience.unseen)
            return Reply::NotRunning;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Each round connects and sends the request, then waits on that connection until an answer, a
// hang-up or the end of the patience. Without a connection it watches the lock's holder instead,
// which may have the lock but not listen yet.
Reply askToShow(const QByteArray &socketPath, const std::function<pid_t()> &lockHolder,
                const Patience &patience)
{
    const std::optional<sockaddr_un> address = localSocketAddress(socketPath);
    if (!address)
        return Reply::NoOne;
    const auto start = Clock::now();
    for (;;) {
        pid_t awaited = -1;
        const int fd = connectTo(*address);
        if (fd >= 0) {
            // One connection is kept while the instance is slow, so that it is asked once.
            awaited = peerOf(fd);
            std::string received;
            for (;;) {
                const Wait wait = awaitAnswer(fd, received);
                if (wait == Wait::Answered) {
                    ::close(fd);
                    return Reply::Shown;
                }
                // The instance may be ending or may have dropped this connection: its process is
                // checked below, and if it still runs, the request is sent again on a new
                // connection.
                if (wait == Wait::HungUp)
                    break;
                if (const auto reply = giveUp(awaited, Clock::now() - start, patience)) {
                    ::close(fd);
                    return *reply;
                }
            }
            ::close(fd);
        } else {
            awaited = lockHolder();
            // A free lock ends the wait at once, while -1 goes on to giveUp, where it counts as
            // Unknown and gets the shorter patience.
            if (awaited == 0)
                return Reply::NoOne;
        }
        if (const auto reply = giveUp(awaited, Clock::now() - start, patience))
            return *reply;
        // Without this pause, refused connections would make the loop spin.
        std::this_thread::sleep_for(AskAgainAfter);
    }
}
