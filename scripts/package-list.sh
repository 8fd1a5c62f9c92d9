#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the packages that the named lists of scripts/ hold for the Debian release RELEASE
# (bookworm, trixie), one a line, each once: a list LIST.txt with LIST-RELEASE.txt, where that
# release names some packages its own way.
# Usage: package-list.sh RELEASE LIST.txt...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
release=$1
shift
for list in "$@"; do
  grep -vh '^#' "$here/$list" "$here/${list%.txt}-$release.txt" 2>/dev/null || true
done | sed '/^$/d' | awk '!seen[$0]++'
