#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the named lists (in scripts/, packages.txt when none is named),
# but only when one is missing, so a prepared machine starts at once.
# Usage: install-packages.sh [LIST.txt ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(packages.txt)
mapfile -t wanted < <(for list in "${lists[@]}"; do grep -v '^#' "$here/$list"; done | sed '/^$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # Several builds may install at once; apt would give up at once on the other's lock.
  exec 9>/var/lock/quendra-apt.lock
  flock 9
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
