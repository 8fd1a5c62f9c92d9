#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything, the benchmarks too, and runs every test: the in-process tests, the tool
# checks (the Debian package built in a clean build root and checked with lintian among them), the
# desktop tests on their own X servers, the package's autopkgtest, the same on the other Debian
# release (stable or old stable) in a root of its own, the Windows build under Wine, the sanitizer
# build and the fuzzers. Every program the tests need is installed first, so a
# skipped test is a failure. Each part says how long it took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
part() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}
part "packages" bash "$top/scripts/install-packages.sh" packages.txt packages-test.txt \
  packages-windows.txt
part "build" bash "$top/scripts/build.sh" -DQUENDRA_BENCHMARKS=ON
part "format" bash "$top/scripts/check-format.sh"
cd "$top/build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for label in unit tool desktop; do
  part "ctest -L $label" ctest --output-on-failure -L "$label" | tee -a "$log"
done
if grep -q '(Skipped)$' "$log"; then
  echo "FAIL: skipped tests above; every program they need should be installed" >&2
  exit 1
fi
part "autopkgtest" bash "$top/scripts/autopkgtest.sh" "$top/build"
other=$(bash "$top/scripts/other-release.sh")
[ -z "$other" ] || part "$other" bash "$top/scripts/test-release.sh" "$other" "$top/build"
# The Windows build, its Qt built once into the cache, proven under Wine.
windows() {
  local zip
  zip=$(bash "$top/scripts/build-windows.sh")
  bash "$top/tests/windows/test_wine.sh" "$zip" "$top/build-windows/tests/show_all_forms.exe"
}
part "windows" windows
part "sanitizers" bash "$top/scripts/sanitize.sh"
part "fuzzers" bash "$top/scripts/fuzz.sh"
