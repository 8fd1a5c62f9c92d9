// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <unistd.h>

// Standard input closed while it lives, as some launchers start programs, so that the next
// descriptor opened is 0.
struct ClosedInput {
    const int saved = ::dup(0);
    ClosedInput() { ::close(0); }
    ~ClosedInput()
    {
        ::dup2(saved, 0);
        ::close(saved);
    }
};

// Standard input closed for the row's scope where the row asks for it.
inline std::optional<ClosedInput> inputClosedIf(bool closed)
{
    if (closed)
        return std::optional<ClosedInput>(std::in_place);
    return std::nullopt;
}
