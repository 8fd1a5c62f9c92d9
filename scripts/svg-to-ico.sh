#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders an SVG into a Windows .ico holding 64, 48, 32, 24 and 16 px images, 32-bit with alpha.
# The small sizes come from pictures drawn for them where given, the 16, 24 and 32 px ones for
# their own sizes; the large picture is a blur there.
# librsvg draws it: ImageMagick's own SVG reader loses the gradients, so it only packs the icon.
# Usage: svg-to-ico.sh INPUT.svg [INPUT-16.svg INPUT-24.svg INPUT-32.svg] OUTPUT.ico
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 5 ] ||
  { echo "usage: $0 INPUT.svg [INPUT-16.svg INPUT-24.svg INPUT-32.svg] OUTPUT.ico" >&2; exit 2; }
svg=$1 small16=$1 small24=$1 small32=$1 ico=${*: -1}
[ $# -eq 2 ] || { small16=$2; small24=$3; small32=$4; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pngs=()
for size in 64 48 32 24 16; do
  source_svg=$svg
  [ "$size" -ne 16 ] || source_svg=$small16
  [ "$size" -ne 24 ] || source_svg=$small24
  [ "$size" -ne 32 ] || source_svg=$small32
  rsvg-convert --width "$size" --height "$size" --background-color none -o "$tmp/$size.png" \
    "$source_svg"
  pngs+=("$tmp/$size.png")
done
convert "${pngs[@]}" "$ico"
