#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a Debian root of SUITE (bookworm, trixie) with mmdebstrap from the machine's own Debian
# archive, into the cache folder NAME-SUITE-KEY outside the work tree, and only when that folder is
# missing. KEY is made of SUITE, KEY_TEXT (what the caller makes the root of, and the caller
# itself) and this script. Prints the folder. Needs root and mmdebstrap.
# Usage: cached-root.sh NAME SUITE KEY_TEXT MMDEBSTRAP_OPTION...
set -euo pipefail
cache=${QUENDRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quendra}
name=$1 suite=$2 key_text=$3
shift 3
key=$({ echo "$suite"; echo "$key_text"; cat "$0"; } | sha256sum | cut -c1-12)
root=$cache/$name-$suite-$key
if [ -d "$root" ]; then
  echo "$root"
  exit 0
fi

# The machine's binary entries for Debian's archive, its release name in each suite swapped for
# SUITE (bookworm-security becomes trixie-security); none found leaves mmdebstrap its own default,
# which is Debian's archive too.
own=$(. /etc/os-release && echo "$VERSION_CODENAME")
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*[ :]deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb"); print }' "$f"
done | sed -E "/^Suites:/ s/\\b$own\\b/$suite/g" >"$sources"
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed -E "s/ $own\\b/ $suite/" >>"$sources" || true
fi
mirrors=()
[ -s "$sources" ] && mirrors=("$sources")

mkdir -p "$cache"
rm -rf "$root.new"
echo "Making the $suite root $root" >&2
mmdebstrap --mode=root --quiet "$@" "$suite" "$root.new" "${mirrors[@]}" >&2
mv "$root.new" "$root"
echo "$root"
