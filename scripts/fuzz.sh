#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of tests/fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each from its corpus for a bounded time.
# Fails on any crash or sanitizer report; the input that caused it is left in build-fuzz/.
# FUZZ_SECONDS sets the time for each target (30).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
seconds=${FUZZ_SECONDS:-30}

cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

# New inputs go to a scratch folder, so that the corpus in the repository stays as chosen.
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
for target in showrequest spinedit; do
    echo "fuzzing $target for $seconds s"
    mkdir "$found/$target"
    "$build/fuzz_$target" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$found/$target" "$top/tests/fuzz/$target/corpus"
done
