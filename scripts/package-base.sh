#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a clean Debian build root that holds only the buildd essentials and what apt-get build-dep
# finds in debian/control, from the machine's own Debian archive, so that a build in it fails on a
# missing Build-Depends. It goes into a cache folder outside the work tree, keyed by the suite, the
# Build-Depends and this script, and is made only when that folder is missing. Prints the folder.
# SUITE is a Debian release (bookworm, trixie), the machine's own when none is named.
# Needs root and mmdebstrap.
# Usage: package-base.sh [SUITE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUENDRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quendra}
suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
build_depends=$(awk '/^Build-Depends:/ { on = 1; print; next } on && /^[ \t]/ { print; next }
                     { on = 0 }' "$top/debian/control")
key=$({ echo "$suite"; echo "$build_depends"; cat "$0" "$top/scripts/archive-sources.sh"; } | sha256sum | cut -c1-12)
root=$cache/package-base-$suite-$key
if [ -d "$root" ]; then
  echo "$root"
  exit 0
fi

sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
bash "$top/scripts/archive-sources.sh" "$suite" >"$sources"
mirrors=()
[ -s "$sources" ] && mirrors=("$sources")

mkdir -p "$cache"
rm -rf "$root.new"
echo "Making the clean build root $root" >&2
mmdebstrap --mode=root --variant=buildd --quiet \
  --customize-hook='mkdir -p "$1/tmp/quendra/debian"' \
  --customize-hook="copy-in $top/debian/control /tmp/quendra/debian" \
  --customize-hook='chroot "$1" apt-get build-dep -y -q --no-install-recommends /tmp/quendra/' \
  --customize-hook='rm -rf "$1/tmp/quendra"' \
  "$suite" "$root.new" "${mirrors[@]}" >&2
mv "$root.new" "$root"
echo "$root"
