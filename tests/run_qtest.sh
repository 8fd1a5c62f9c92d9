#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a QtTest program and passes its status on. When all its checks passed but some rows were
# skipped because something they need is not installed, it exits 77, which ctest reports as
# skipped: a package build without a font still passes, and scripts/test.sh, which allows no skip,
# still sees it.
# Usage: run_qtest.sh PROGRAM [ARGUMENT...]
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^SKIP   : .* not installed: ' "$log"; then
  exit 77
fi
exit "$status"
