// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
