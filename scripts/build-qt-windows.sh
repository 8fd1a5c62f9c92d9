#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows x86-64 (Core, Gui, Widgets, the windows platform plugin and style) with
# MinGW-w64 from Debian's own qt6-base source, the host's Qt tools doing moc, uic and rcc. It goes
# into a cache folder outside the work tree, keyed by the Qt version and this script with its
# toolchain file, and is reused while that key holds. Prints the folder Qt is installed in.
# About 5 minutes to configure and 80 CPU-minutes to build; the build folder is kept, so that a
# changed script rebuilds only what the change touches.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUENDRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quendra}
toolchain=$top/cmake/mingw-w64-x86_64.cmake

bash "$top/scripts/install-packages.sh" packages-windows.txt >&2
# The source must be the host tools' own version: moc's output is read by the same Qt headers.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
key=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/qt-windows-$version-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry; it is made from the machine's own Debian entries, so the
# source comes from the same archive as the packages.
add_debian_sources() {
  local list=/etc/apt/sources.list.d/quendra-deb-src.sources f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" != "$list" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$f"
  done > "$list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*debian[^ ]*\) \(.*\)$/deb-src \1\2 \3/p' \
      /etc/apt/sources.list > /etc/apt/sources.list.d/quendra-deb-src.list
  fi
  [ -s "$list" ] || rm -f "$list"
  apt-get update -q >&2
}

source_root=$cache/qt6-base-source-$version
if [ ! -f "$source_root/.complete" ]; then
  exec 9>/var/lock/quendra-apt.lock
  flock 9
  apt-get source --print-uris "qt6-base=$version" >/dev/null 2>&1 || add_debian_sources
  rm -rf "$source_root"
  mkdir -p "$source_root"
  (cd "$source_root" && apt-get source -q "qt6-base=$version" >&2)
  touch "$source_root/.complete"
  exec 9>&-
fi
src=$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

build=$cache/qt-windows-build-$version
log=$cache/qt-windows-build-$version.log
mkdir -p "$build"
rm -rf "$prefix"
echo "Building Qt $version for Windows in $build (log: $log)" >&2
run() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    exit 1
  fi
}
: >"$log"
# Debian's source leaves out the Wintab headers, hence no tablet events.
(cd "$build" && run "$src/configure" -prefix "$prefix" -release -xplatform win32-g++ \
  -qt-host-path /usr -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-testlib \
  -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-tabletevent \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
run cmake --build "$build" --parallel "$(nproc)"
run cmake --install "$build"
touch "$prefix/.complete"
echo "$prefix"
