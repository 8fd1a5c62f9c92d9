// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowRequest.h"

namespace ShowRequest {

Verdict read(std::string_view received)
{
    if (received == request)
        return Verdict::Complete;
    // The request may arrive in pieces: "quendra-" waits for more, "quendra-x" is rejected at
    // once.
    if (received.size() < request.size() && request.substr(0, received.size()) == received)
        return Verdict::Waiting;
    return Verdict::Rejected;
}

} // namespace ShowRequest
