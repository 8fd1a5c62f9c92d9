// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowRequestClient.h"

#include "LocalSocketAddress.h"
#include "ShowRequest.h"

#include <chrono>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto AskAgainAfter = std::chrono::milliseconds(50);
// Bounds each blocking step: a connect to a full queue, the answer.
constexpr timeval StepLimit = {1, 0};

bool askOnce(const sockaddr_un &address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &StepLimit, sizeof StepLimit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &StepLimit, sizeof StepLimit);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::send(fd, ShowRequest::request.data(), ShowRequest::request.size(), MSG_NOSIGNAL) ==
            ssize_t(ShowRequest::request.size())) {
        char buffer[32];
        while (answer.size() < ShowRequest::answer.size()) {
            const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            answer.append(buffer, count);
        }
    }
    ::close(fd);
    return answer == ShowRequest::answer;
}

} // namespace

bool askToShow(const QByteArray &socketPath, std::chrono::milliseconds patience)
{
    const std::optional<sockaddr_un> address = localSocketAddress(socketPath);
    if (!address)
        return false;
    const auto giveUp = Clock::now() + patience;
    for (;;) {
        if (askOnce(*address))
            return true;
        if (Clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(AskAgainAfter);
    }
}
