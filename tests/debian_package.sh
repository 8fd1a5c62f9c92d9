#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a packager would (dpkg-buildpackage -b -us -uc) from a copy of the
# source tree in a temporary folder, and checks it: lintian reports no error or warning, the
# package depends on the platform plugins and the SVG icon engine, and the packaged program finds
# its libraries and is hardened. The package's own tests are left out: the suite runs them.
# Usage: debian_package.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quendra-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# What git tracks or would track, as it is in the working tree; build folders stay behind.
mkdir "$work/quendra"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -C "$work/quendra" -xf -

fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
build() {
  (cd "$work/quendra" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log"; return 1; }
}
check "dpkg-buildpackage -b -us -uc" build || exit 1
changes=$(echo "$work"/quendra_*.changes)
deb=$(echo "$work"/quendra_*_*.deb)

# Informational and pedantic tags are shown for the packager to read; they do not fail.
lintian_clean() {
  lintian -EvIL +pedantic --fail-on error,warning "$changes" | tee "$work/lintian.log"
}
check "lintian -EvIL +pedantic reports no error or warning" lintian_clean

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in qt6-qpa-plugins libqt6svg6; do
  check "depends on $package" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
done

dpkg-deb -x "$deb" "$work/root"
for path in usr/bin/quendra usr/share/applications/quendra.desktop \
  usr/share/icons/hicolor/scalable/apps/quendra.svg usr/share/man/man1/quendra.1.gz \
  usr/share/metainfo/org.zorvane.quendra.metainfo.xml usr/share/doc/quendra/copyright; do
  check "package holds /$path" test -f "$work/root/$path"
done
binary=$work/root/usr/bin/quendra
check "packaged program finds all its libraries" bash -c '! ldd "$1" | grep -F "not found"' - "$binary"
check "hardening-check passes on the packaged program (no CET: Debian 12 links none)" \
  hardening-check --nocfprotection "$binary"
exit "$fail"
