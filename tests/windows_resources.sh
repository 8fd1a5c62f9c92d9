#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the configured quendra.rc with the MinGW resource compiler, as a Windows build would,
# and reads the .res back: the version record, the manifest and the icon must all be in it.
# Usage: windows_resources.sh CONFIGURED.rc SOURCE_DIR PROJECT_VERSION WORK_DIR
set -euo pipefail
rc=$1 src=$2 version=$3 work=$4
windres=x86_64-w64-mingw32-windres
rm -rf "$work" && mkdir -p "$work" && cd "$work"
bash "$src/scripts/svg-to-ico.sh" "$src/resources/quendra.svg" "$src/resources/quendra-16.svg" \
    "$src/resources/quendra-24.svg" "$src/resources/quendra-32.svg" quendra.ico
# Plain cpp: Linux has no MinGW gcc, the preprocessor windres would call by default.
"$windres" --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED \
  -I "$src/app" -I . -i "$rc" -O res -o quendra.res
"$windres" -i quendra.res -o decoded.rc   # windres's own reading of the binary

fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
hex() { od -An -v -tx1 | tr -s ' \n' '  ' | sed 's/ *$//'; }   # " 5a 00 6f": byte-aligned
le32() { printf ' %02x %02x %02x %02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }
res_hex=$(hex < quendra.res)
in_res() { [[ "$res_hex" == *"$1"* ]]; }
utf16() { printf '%s\0' "$1" | iconv -f UTF-8 -t UTF-16LE | hex; }
has_line() { grep -qxF -- "$1" decoded.rc; }

# VS_FIXEDFILEINFO as stored: signature, layout version, file version, then product version 0.0.0.0.
IFS=. read -r v1 v2 v3 v4 <<<"$version"
fixed="$(le32 0xfeef04bd)$(le32 0x10000)$(le32 $((v1 << 16 | v2)))$(le32 $((v3 << 16 | v4)))$(le32 0)$(le32 0)"
check "file version $version, product version 0.0.0.0" in_res "$fixed"
check "application file type" has_line " FILETYPE 0x1"

# What Windows reads: UTF-16LE with the terminating NUL, so "Quendra " keeps its blank.
for s in 040904E4 Zorvane "$version" QND "Quendra "; do
  check "UTF-16LE \"$s\"" in_res "$(utf16 "$s")"
done
expected=$(printf '      VALUE "%s", "%s"\n' \
  CompanyName Zorvane  FileDescription ''  FileVersion "$version"  InternalName QND \
  OriginalFilename 'Quendra '  ProductName ''  ProductVersion '')
actual=$(sed -n '/BLOCK "StringFileInfo"/,/^  END/p' decoded.rc | grep -E 'BLOCK|VALUE' || true)
check "one block 040904E4 with exactly the seven strings" \
  [ "$actual" = "$(printf '  BLOCK "StringFileInfo"\n    BLOCK "040904E4"\n%s' "$expected")" ]
check "translation 0x409, 1252" has_line '    VALUE "Translation", 0x409, 1252'

manifest=$src/app/quendra.manifest
check "manifest runs asInvoker without uiAccess" grep -qF 'level="asInvoker" uiAccess="false"' "$manifest"
check "manifest asks for common controls 6.0.0.0" \
  grep -qzE 'name="Microsoft.Windows.Common-Controls"[^>]*version="6.0.0.0"' "$manifest"
check "manifest is resource 1 of type 24" grep -q '^1 24 /\* RT_MANIFEST \*/' decoded.rc
check "manifest embedded byte for byte" in_res "$(hex < "$manifest")"

check "icon group MAINICON" grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' decoded.rc
for size in 64 48 32 24 16; do
  octal=$(printf '\\%03o' "$size")
  check "MAINICON holds a ${size}x$size 32-bit image" \
    grep -qF "\"$octal$octal\\000\\000\", 1, 32," decoded.rc
done
# Each of the icon's images is the picture drawn for its size, the large one from 48 up, as
# librsvg draws it within a renderer's antialiasing (another drawing is off by a tenth and more).
drawn_as() {
  local index=$1 size=$2 drawing=$3 error
  convert "quendra.ico[$index]" "ico-$size.png"
  [ "$(identify -format '%wx%h' "ico-$size.png")" = "${size}x$size" ] || return 1
  rsvg-convert -w "$size" -h "$size" -b none -o "librsvg-$size.png" "$drawing"
  error=$(compare -metric RMSE "librsvg-$size.png" "ico-$size.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "$size px: RMSE $error of full scale against librsvg"
  awk -v e="$error" 'BEGIN { exit !(e <= 0.03) }'
}
index=0
for size_and_image in 64:quendra 48:quendra 32:quendra-32 24:quendra-24 16:quendra-16; do
  IFS=: read -r size image <<<"$size_and_image"
  check "icon image $index is $image.svg at $size px" drawn_as "$index" "$size" \
    "$src/resources/$image.svg"
  index=$((index + 1))
done

exit "$fail"
