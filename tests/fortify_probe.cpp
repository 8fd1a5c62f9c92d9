// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into a buffer of known size with a length the compiler cannot bound: with the project's
// flags this becomes a checked call, which hardening-check can see. Quendra itself writes only
// into buffers whose size the compiler cannot see, where the checker finds nothing to judge.
#include <cstdio>

int main(int argc, char *argv[])
{
    char name[16];
    std::snprintf(name, static_cast<std::size_t>(argc), "%s", argv[0]);
    return name[0] != '\0';
}
