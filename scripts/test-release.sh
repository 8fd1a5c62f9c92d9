#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the work tree on another Debian release (bookworm, trixie) without touching the machine:
# in a throw-away layer over that release's root (scripts/release-root.sh) it builds the program
# and its tests and runs the in-process tests and the desktop tests there, all but the heavier
# desktops the root leaves out; a skipped test fails. Where BUILD_DIR holds the package that the
# debian_package_SUITE test built, its autopkgtest runs there too. Needs root.
# Usage: test-release.sh SUITE BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
suite=$1 build=$2
root=$(bash "$top/scripts/release-root.sh" "$suite")
echo "$suite root: $root"
# The compiler's results outlive the throw-away layer, so that a later run builds only what changed.
compiler_cache=${QUENDRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quendra}/ccache-$suite
mkdir -p "$compiler_cache"
# GNOME Shell, KDE, Xfce, LXQt, MATE, weston and the StatusNotifierItem host are tested on the
# machine's own release alone (scripts/packages-release-root.txt).
heavier='^desktop_(window_manager_(xfwm4|kwin_x11|mutter|gnome-shell)|xwayland_|panel_|status_notifier)'
bash "$top/scripts/in-root.sh" --bind-ro "$top:/src" --bind "$compiler_cache:/ccache" "$root" "
  set -o pipefail
  export CCACHE_DIR=/ccache CCACHE_MAXSIZE=2G
  cmake -S /src -B /build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build /build --parallel $(nproc) >/build.log 2>&1 || { tail -n 60 /build.log; exit 1; }
  cd /build
  status=0
  ctest --output-on-failure -L 'unit|desktop' -E '$heavier' | tee /ctest.log || status=1
  if grep -q '(Skipped)\$' /ctest.log; then
    echo 'FAIL: skipped tests above; the $suite root should hold every program they need' >&2
    status=1
  fi
  exit \$status"

changes=$(echo "$build/tests/debian_package_$suite"/quendra_*_"$(dpkg --print-architecture)".changes)
[ -f "$changes" ] || exit 0
# The tests' dependencies come from the archive as it is now.
bash "$top/scripts/in-root.sh" --bind-ro "$(dirname "$changes"):/package" "$root" "
  apt-get update -q
  autopkgtest /package/$(basename "$changes") -- null"
