#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop tests and the process tests RUNS times over, each time with one busy loop per
# core competing with them, and counts the runs in which every test passed. A test that waits a
# fixed time for something to happen fails here first.
# Usage: scripts/loaded-runs.sh BUILD_DIR [RUNS]   (the build as scripts/build.sh makes it)
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [RUNS]}" && pwd)
runs=${2:-10}
loops=()
stop_loops() { [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true; }
trap stop_loops EXIT
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  loops+=($!)
done
green=0
for run in $(seq "$runs"); do
  start=$SECONDS
  if ctest --test-dir "$build" --output-on-failure -L desktop >"$build/loaded-run-$run.log" 2>&1 &&
    ctest --test-dir "$build" --output-on-failure -R 'tst_quendraprocess|tst_singleinstance' \
      >>"$build/loaded-run-$run.log" 2>&1; then
    green=$((green + 1))
    echo "run $run: green, $((SECONDS - start)) s"
  else
    echo "run $run: FAILED, $((SECONDS - start)) s:" \
      "$(grep -E '^[[:space:]]*[0-9]+ - ' "$build/loaded-run-$run.log" | tr -s ' ' | paste -sd ';')"
  fi
done
echo "$green of $runs runs green with $(nproc) busy loops"
[ "$green" -eq "$runs" ]
