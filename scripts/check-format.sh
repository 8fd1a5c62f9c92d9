#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ sources follow .clang-format; prints what would change and fails if any.
# With --fix, formats them in place instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
command -v clang-format >/dev/null || { echo "clang-format missing (see scripts/packages-test.txt)" >&2; exit 1; }
mapfile -t sources < <(find app bench desktop files forms resources style tests widgets -name '*.cpp' -o -name '*.h' | sort)
if [ "${1-}" = --fix ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run --Werror "${sources[@]}"
  echo "format: ${#sources[@]} files follow .clang-format"
fi
