#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a root of another Debian release (bookworm, trixie) holding what building the program and
# running its tests there need: packages.txt and packages-release-root.txt, with their lists for
# that release. It is cached (scripts/cached-root.sh), keyed by the suite, the packages and this
# script. Prints the folder. Needs root and mmdebstrap.
# Usage: release-root.sh SUITE
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
suite=$1
packages=$(bash "$top/scripts/package-list.sh" "$suite" packages.txt packages-release-root.txt |
  sort | paste -sd, -)
# apt's downloaded packages are not kept: the root is made once.
exec bash "$top/scripts/cached-root.sh" release "$suite" "$packages$(cat "$0")" \
  --variant=apt --include="$packages" --aptopt='APT::Install-Recommends "false"' \
  --customize-hook='chroot "$1" apt-get clean'
