#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a clean Debian build root that holds only the buildd essentials and what apt-get build-dep
# finds in debian/control, so that a build in it fails on a missing Build-Depends. It is cached
# (scripts/cached-root.sh), keyed by the suite, the Build-Depends and this script. Prints the
# folder. SUITE is a Debian release (bookworm, trixie), the machine's own when none is named.
# Needs root and mmdebstrap.
# Usage: package-base.sh [SUITE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
build_depends=$(awk '/^Build-Depends:/ { on = 1; print; next } on && /^[ \t]/ { print; next }
                     { on = 0 }' "$top/debian/control")
exec bash "$top/scripts/cached-root.sh" package-base "$suite" "$build_depends$(cat "$0")" \
  --variant=buildd \
  --customize-hook='mkdir -p "$1/tmp/quendra/debian"' \
  --customize-hook="copy-in $top/debian/control /tmp/quendra/debian" \
  --customize-hook='chroot "$1" apt-get build-dep -y -q --no-install-recommends /tmp/quendra/' \
  --customize-hook='rm -rf "$1/tmp/quendra"'
