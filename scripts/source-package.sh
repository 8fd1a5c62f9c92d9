#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian source package into OUT_DIR: the upstream tarball from what git tracks or
# would track outside debian/, as it is in the working tree (build folders stay behind), and the
# packaging beside it (dpkg-source -b). Prints the .dsc file.
# Usage: source-package.sh OUT_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
mkdir -p "$out"
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${version%-*}
tree=$out/quendra-$upstream
rm -rf "$tree"
mkdir "$tree"
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -C "$tree" -xf -

# The same files give the same tarball: sorted, dated by the changelog, owned by nobody.
date=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
tar -C "$out" --exclude="quendra-$upstream/debian" --sort=name --mtime="@$date" \
  --owner=0 --group=0 --numeric-owner -cf - "quendra-$upstream" |
  xz -6 >"$out/quendra_$upstream.orig.tar.xz"
(cd "$out" && dpkg-source -b "quendra-$upstream" >&2)
rm -rf "$tree"
echo "$out/quendra_$version.dsc"
