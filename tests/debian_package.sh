#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a sponsor would: the source package of the working tree
# (scripts/source-package.sh), built with its tests in a clean build root that holds only what
# debian/control asks for (scripts/package-base.sh), so that a missing Build-Depends fails here.
# Then checks it: lintian reports no error or warning, the package depends on the platform plugins
# and the SVG icon engine and recommends the About text's face, and the packaged program finds its
# libraries and is hardened. SUITE names the Debian release to build for (bookworm, trixie), the
# machine's own when none is named; lintian is that release's own. What was built stays in
# OUT_DIR, the build log with it.
# Usage: debian_package.sh SOURCE_DIR OUT_DIR [SUITE]
set -euo pipefail
src=$1 out=$2
own=$(. /etc/os-release && echo "$VERSION_CODENAME")
suite=${3:-$own}
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: only root can make and enter a build root"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quendra-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}

bash "$src/scripts/source-package.sh" "$work/source" >"$out/source.log" 2>&1 ||
  { cat "$out/source.log"; exit 1; }
base=$(bash "$src/scripts/package-base.sh" "$suite")
echo "build root: $base"

# The build root is the cached base under a throw-away layer (scripts/in-root.sh), so that nothing
# of the build stays in the base or on the machine. The environment is a build daemon's: no home,
# no display, the machine's own settings left outside.
build() {
  mkdir "$work/built"
  bash "$src/scripts/in-root.sh" --bind-ro "$work/source:/source" --bind "$work/built:/built" \
    "$base" "
    mkdir /build
    cp /source/quendra_* /build/
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/sbuild-nonexistent LANG=C.UTF-8 \
      DEB_BUILD_OPTIONS=parallel=$(nproc) sh -ec '
        cd /build
        dpkg-source -x quendra_*.dsc quendra
        cd quendra
        dpkg-buildpackage -us -uc
        dpkg-deb -x ../quendra_*.deb /tmp/installed
        ldd /tmp/installed/usr/bin/quendra >../ldd.txt'
    find /build -maxdepth 1 -type f -exec cp -t /built {} +" >"$out/build.log" 2>&1 ||
    { tail -60 "$out/build.log"; return 1; }
  cp -t "$out" "$work/built"/*
}
check "dpkg-buildpackage -us -uc with the tests, in a root with only the Build-Depends" build ||
  exit 1
grep -E 'tests passed, |\(Skipped\)$' "$out/build.log" || true
arch=$(dpkg --print-architecture)
changes=$(echo "$out"/quendra_*_"$arch".changes)
deb=$(echo "$out"/quendra_*_"$arch".deb)

# Informational and pedantic tags are shown for the packager to read; they do not fail.
lintian_clean() {
  local options=(-EvIL +pedantic --fail-on error,warning)
  if [ "$suite" = "$own" ]; then
    lintian "${options[@]}" "$changes"
  else
    bash "$src/scripts/in-root.sh" --bind-ro "$out:/package" \
      "$(bash "$src/scripts/release-root.sh" "$suite")" \
      "lintian ${options[*]} /package/$(basename "$changes")"
  fi | tee "$out/lintian.log"
}
check "lintian -EvIL +pedantic reports no error or warning" lintian_clean

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in qt6-qpa-plugins qt6-svg-plugins; do
  check "depends on $package" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
done
check "recommends fonts-dejavu-extra" grep -qE "(^|, )fonts-dejavu-extra( |,|$)" \
  <<<"$(dpkg-deb -f "$deb" Recommends)"

dpkg-deb -x "$deb" "$work/installed"
for path in usr/bin/quendra usr/share/applications/quendra.desktop \
  usr/share/icons/hicolor/scalable/apps/quendra.svg usr/share/man/man1/quendra.1.gz \
  usr/share/metainfo/org.zorvane.quendra.metainfo.xml usr/share/doc/quendra/copyright; do
  check "package holds /$path" test -f "$work/installed/$path"
done
for size in 16 22 24 32 48 64; do
  icons=usr/share/icons/hicolor/${size}x$size/apps
  check "package holds /$icons/quendra.png" test -f "$work/installed/$icons/quendra.png"
  [ "$size" -gt 32 ] ||
    check "package holds /$icons/quendra.svg" test -f "$work/installed/$icons/quendra.svg"
done
binary=$work/installed/usr/bin/quendra
# Read in the build root, where the release's own libraries are.
check "packaged program finds all its libraries" bash -c '! grep -F "not found" "$1"' - "$out/ldd.txt"
check "hardening-check passes on the packaged program (no CET: Debian 12 links none)" \
  hardening-check --nocfprotection "$binary"
exit "$fail"
