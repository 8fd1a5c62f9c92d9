#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything, the benchmarks too, and runs every test: the in-process tests, the tool
# checks (the Debian package with lintian among them), the desktop tests on their own X servers,
# the Windows build under Wine, the sanitizer build and the fuzzers. build.sh has installed every
# program the tests need, so a skipped test is a failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" -DQUENDRA_BENCHMARKS=ON
bash "$top/scripts/check-format.sh"
cd "$top/build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --output-on-failure | tee "$log"
if grep -q '(Skipped)$' "$log"; then
  echo "FAIL: skipped tests above; every program they need should be installed" >&2
  exit 1
fi
# The Windows build, its Qt built once into the cache, proven under Wine.
zip=$(bash "$top/scripts/build-windows.sh")
bash "$top/tests/windows/test_wine.sh" "$zip" "$top/build-windows/tests/show_all_forms.exe"
bash "$top/scripts/sanitize.sh"
bash "$top/scripts/fuzz.sh"
