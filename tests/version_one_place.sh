#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The version is written once, in project(): the program's sources, window descriptions and
# resources take it from there, and the Debian changelog and the AppStream release agree with it.
# Usage: version_one_place.sh SOURCE_DIR BUILD_DIR PROJECT_VERSION
set -euo pipefail
src=$1 build=$2 version=$3
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
no_copy() {
  local copies
  copies=$(cd "$src" && grep -rlF -- "$version" app forms style resources || true)
  [ -z "$copies" ] || { echo "$copies"; return 1; }
}
check "no source file spells out $version" no_copy
check "debian/changelog is at $version, with a Debian revision" \
  grep -qxE "quendra \(${version//./\\.}-[0-9]+\) unstable; urgency=medium" \
  <(head -1 "$src/debian/changelog")
check "AppStream release $version" \
  grep -qE "<release version=\"${version//./\\.}\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" \
  "$build/org.zorvane.quendra.metainfo.xml"
exit "$fail"
