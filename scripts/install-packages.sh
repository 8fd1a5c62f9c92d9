#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the named lists (in scripts/, packages.txt when none is named),
# without their recommendations, but only when one is missing, so a prepared machine starts at
# once. A list takes its release's own names along (scripts/package-list.sh). Without root it names what is missing and the one command that
# installs it, and stops.
# Usage: install-packages.sh [LIST.txt ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(packages.txt)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mapfile -t wanted < <(bash "$here/package-list.sh" "$release" "${lists[@]}")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
if [ "$(id -u)" -ne 0 ]; then
  {
    echo "Missing Debian packages (from ${lists[*]}): ${missing[*]}"
    echo "Only root can install them. Install them with this line, then run this again:"
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
# Several builds may install at once; apt would give up at once on the other's lock.
exec 9>/var/lock/quendra-apt.lock
flock 9
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
