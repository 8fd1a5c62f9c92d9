#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders an SVG into a Windows .ico holding 64, 48, 32 and 16 px images, 32-bit with alpha.
# librsvg draws it: ImageMagick's own SVG reader loses the gradients, so it only packs the icon.
# Usage: svg-to-ico.sh INPUT.svg OUTPUT.ico
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 INPUT.svg OUTPUT.ico" >&2; exit 2; }
svg=$1 ico=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pngs=()
for size in 64 48 32 16; do
  rsvg-convert --width "$size" --height "$size" --background-color none -o "$tmp/$size.png" "$svg"
  pngs+=("$tmp/$size.png")
done
convert "${pngs[@]}" "$ico"
