#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs: the program in bin,
# a valid desktop entry naming it, and the icon the entry refers to in the hicolor theme.
# Usage: install_layout.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
cmake=$1 build=$2 src=$3 work=$4
command -v desktop-file-validate >/dev/null || { echo "FAIL: desktop-file-validate missing (see scripts/packages.txt)"; exit 1; }
rm -rf "$work"
"$cmake" --install "$build" --prefix "$work" >/dev/null
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
entry=$work/share/applications/quendra.desktop
check "bin/quendra is executable" test -x "$work/bin/quendra"
check "desktop entry installed unchanged" cmp -s "$src/resources/quendra.desktop" "$entry"
check "icon installed unchanged" \
  cmp -s "$src/resources/quendra.svg" "$work/share/icons/hicolor/scalable/apps/quendra.svg"
# The entry starts the installed program by name and uses the installed icon's name.
for line in "Type=Application" "Name=Quendra 2" "Exec=quendra" "Icon=quendra" "Categories=Utility;Calendar;"; do
  check "entry has $line" grep -qxF "$line" "$entry"
done
valid_entry() {
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; return 1; }
  [ -z "$report" ] || echo "$report"
  ! grep -qE ': (error|warning):' <<<"$report"   # hints are advice, warnings are not
}
check "desktop-file-validate finds no error or warning" valid_entry
exit "$fail"
