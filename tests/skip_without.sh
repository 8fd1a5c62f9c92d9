#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test only where the programs it needs are installed; elsewhere it exits 77, which ctest
# reports as skipped, so a package build without them still passes.
# Usage: skip_without.sh PROGRAM... -- COMMAND [ARGUMENT...]
set -euo pipefail
missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  command -v "$1" >/dev/null || missing+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: $0 PROGRAM... -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: not installed: ${missing[*]} (see scripts/packages-test.txt)"
  exit 77
fi
exec "$@"
