#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the machine's own binary entries for Debian's archive as a deb822 sources file for SUITE
# (bookworm, trixie): the machine's release name in each suite is swapped for SUITE, so that
# bookworm-security becomes trixie-security. Prints nothing where the machine has no such entry,
# which leaves mmdebstrap its own default, Debian's archive too.
# Usage: archive-sources.sh SUITE
set -euo pipefail
suite=$1
own=$(. /etc/os-release && echo "$VERSION_CODENAME")
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*[ :]deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb"); print }' "$f"
done | sed -E "/^Suites:/ s/\\b$own\\b/$suite/g"
[ -f /etc/apt/sources.list ] || exit 0
grep -E '^deb [^#]*debian' /etc/apt/sources.list |
  sed -E "s/ $own\\b/ $suite/" || true
