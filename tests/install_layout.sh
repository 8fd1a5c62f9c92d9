#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop and a distribution need: the
# program in bin, a valid desktop entry naming it, the icon the entry refers to in the hicolor
# theme, AppStream metainfo that validates and names the entry, and a man page without warnings.
# Usage: install_layout.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
cmake=$1 build=$2 src=$3 work=$4
rm -rf "$work"
"$cmake" --install "$build" --prefix "$work" >/dev/null
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
entry=$work/share/applications/quendra.desktop
metainfo=$work/share/metainfo/org.zorvane.quendra.metainfo.xml
manpage=$work/share/man/man1/quendra.1
check "bin/quendra is executable" test -x "$work/bin/quendra"
check "desktop entry installed unchanged" cmp -s "$src/resources/quendra.desktop" "$entry"
check "icon installed unchanged" \
  cmp -s "$src/resources/quendra.svg" "$work/share/icons/hicolor/scalable/apps/quendra.svg"
# Small sizes get the pictures drawn for them.
for size in 16 22 24 32; do
  check "$size px icon is the $size px drawing" cmp -s "$src/resources/quendra-$size.svg" \
    "$work/share/icons/hicolor/${size}x$size/apps/quendra.svg"
done
# The PNGs are those drawings, and the large picture from 48 up, rendered at their sizes: librsvg
# draws them the same within a renderer's antialiasing (a picture of another size or grid is off
# by more than a tenth of full scale).
rendered=$(mktemp -d)
trap 'rm -rf "$rendered"' EXIT
drawn_as() {
  local size=$1 drawing=$2 png=$work/share/icons/hicolor/${size}x$size/apps/quendra.png error
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || return 1
  rsvg-convert -w "$size" -h "$size" -b none -o "$rendered/$size.png" "$drawing"
  error=$(compare -metric RMSE "$rendered/$size.png" "$png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "$size px: RMSE $error of full scale against librsvg"
  awk -v e="$error" 'BEGIN { exit !(e <= 0.03) }'
}
for size_and_image in 16:quendra-16 22:quendra-22 24:quendra-24 32:quendra-32 48:quendra \
  64:quendra; do
  IFS=: read -r size image <<<"$size_and_image"
  check "$size px PNG icon is $image.svg at $size px" drawn_as "$size" "$src/resources/$image.svg"
done
check "man page installed unchanged" cmp -s "$src/resources/quendra.1" "$manpage"
# The entry starts the installed program by name and uses the installed icon's name.
for line in "Type=Application" "Name=Quendra 2" "Exec=quendra" "Icon=quendra" \
  "Categories=Office;Calendar;"; do
  check "entry has $line" grep -qxF "$line" "$entry"
done
for key in GenericName Keywords 'Name\[uk\]' 'GenericName\[uk\]' 'Comment\[uk\]'; do
  check "entry has $key" grep -q "^$key=." "$entry"
done
# A validator's report passes only when it has nothing to say, hints and pedantic notes included.
silent() {
  local report
  report=$("$@" 2>&1) || { echo "$report"; return 1; }
  [ -z "$report" ] || { echo "$report"; return 1; }
}
check "desktop-file-validate has nothing to say" silent desktop-file-validate "$entry"
appstream_clean() {
  local report
  # validate-tree also looks for the desktop entry and icon that the metainfo refers to.
  report=$(appstreamcli validate-tree --pedantic --no-net --no-color "$work" 2>&1) ||
    { echo "$report"; return 1; }
  [ "$report" = "✔ Validation was successful." ] || { echo "$report"; return 1; }
}
check "appstreamcli validate-tree --pedantic has nothing to say" appstream_clean
check "metainfo launches the installed entry" \
  grep -qF '<launchable type="desktop-id">quendra.desktop</launchable>' "$metainfo"
check "metainfo provides the installed binary" grep -qF '<binary>quendra</binary>' "$metainfo"
# As lintian reads it: groff's warnings on stderr, the typeset page thrown away.
man_clean() {
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}
check "man page renders without warnings" man_clean
exit "$fail"
