// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What a later start sends to the running instance over its socket, and what the running
// instance answers once it has taken the request.
namespace ShowRequest {

inline constexpr std::string_view request = "quendra-show\n";
inline constexpr std::string_view answer = "quendra-shown\n";

enum class Verdict { Waiting, Complete, Rejected };

// What the bytes received so far on one connection amount to: exactly the request, the start of
// it (more may come), or anything else.
Verdict read(std::string_view received);

} // namespace ShowRequest
