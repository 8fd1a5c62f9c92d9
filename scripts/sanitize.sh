#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the in-process and the desktop tests on that build. A leak, a memory fault or undefined
# behaviour fails the test it happens in; tests/lsan.supp lists the system libraries' own leaks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_SANITIZE=ON
cmake --build "$top/build-asan" --parallel "$(nproc)"
cd "$top/build-asan"
ctest --output-on-failure --timeout 600 -L 'unit|desktop'
