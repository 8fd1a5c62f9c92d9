#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a root of another Debian release (bookworm, trixie) from the machine's own Debian archive,
# holding what building the program and running its tests there need (packages.txt and
# packages-release-root.txt, with their lists for that release). It goes into a cache folder
# outside the work tree, keyed by the suite, the lists and the scripts that make it, and is made
# only when that folder is missing. Prints the folder. Needs root and mmdebstrap.
# Usage: release-root.sh SUITE
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUENDRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quendra}
suite=$1
lists=()
for list in packages packages-release-root; do
  for file in "$top/scripts/$list.txt" "$top/scripts/$list-$suite.txt"; do
    [ -f "$file" ] && lists+=("$file")
  done
done
packages=$(grep -vh '^#' "${lists[@]}" | sed '/^$/d' | sort -u | paste -sd, -)
key=$({ echo "$suite"; echo "$packages"; cat "$0" "$top/scripts/archive-sources.sh"; } |
  sha256sum | cut -c1-12)
root=$cache/release-$suite-$key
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
echo "Making the $suite root $root" >&2
# apt's downloaded packages are not kept: the root is made once.
mmdebstrap --mode=root --variant=apt --quiet --include="$packages" \
  --aptopt='APT::Install-Recommends "false"' \
  --customize-hook='chroot "$1" apt-get clean' \
  "$suite" "$root.new" "${mirrors[@]}" >&2
mv "$root.new" "$root"
echo "$root"
