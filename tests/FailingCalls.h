// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A library linked into a test ahead of the C library, standing in for its fdatasync, fsync,
// rename and open (of a folder only): on request one of them fails with EIO, as a failing disk
// makes it.

// Makes every later call of the function named `name` fail; nullptr lets all calls through.
extern "C" void failCalls(const char *name);
