#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first frame of quendra against two floors built the same way: the bare window, and the
# window with one month painted plainly as text. In one private desktop session (bench/session.sh)
# it counts the instructions from exec to the first frame under callgrind, then measures the
# wall-clock time to the first frame and the resident memory 1.5 s later over interleaved runs.
# Builds nothing.
#
# usage: bench/run_first_frame.sh [BUILD_DIR] [first_frame options such as --runs 10]
set -eu

build=build-bench
case "${1:-}" in
    ''|-*) ;;
    *) build=$1; shift ;;
esac
shim=$build/bench/first_frame_shim.so
driver=$build/bench/first_frame
names=(bare month quendra)
programs=("$build/bench/floor" "$build/bench/month_floor" "$build/quendra")
for file in "$shim" "$driver" "${programs[@]}"; do
    if [ ! -e "$file" ]; then
        echo "missing $file: build first (cmake --build $build)" >&2
        exit 2
    fi
done
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 2; }

. "$(dirname "$0")/session.sh"
echo "display $DISPLAY, openbox, trayer, session bus"

# Instructions: each program once, stopped by the shim right after its first frame. The count
# does not depend on the machine's load, only on the code and the installed fonts.
echo
echo "instructions from exec to the first frame (callgrind):"
declare -A counts
for i in "${!names[@]}"; do
    mkdir -m 700 "$work/runtime-${names[$i]}"
    env -i DISPLAY="$DISPLAY" HOME="$HOME" PATH="$PATH" LANG=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        XDG_RUNTIME_DIR="$work/runtime-${names[$i]}" \
        LD_PRELOAD="$(realpath "$shim")" FIRST_FRAME_EXIT=1 \
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.${names[$i]}" \
        "${programs[$i]}" >"$work/callgrind-${names[$i]}.log" 2>&1 || true
    counts[${names[$i]}]=$(sed -n 's/^totals: *//p' "$work/callgrind.${names[$i]}" 2>/dev/null)
    if [ -z "${counts[${names[$i]}]}" ]; then
        echo "callgrind gave no count for ${names[$i]}:" >&2
        cat "$work/callgrind-${names[$i]}.log" >&2
        exit 1
    fi
done
for name in "${names[@]}"; do
    awk -v name="$name" -v n="${counts[$name]}" -v bare="${counts[bare]}" -v month="${counts[month]}" \
        'BEGIN { printf "%-12s %8.1f M  %5.2f x bare  %5.2f x month\n", name, n / 1e6, n / bare, n / month }'
done

echo
echo "wall clock and memory (interleaved runs):"
"$driver" "$@" "$shim" "bare=${programs[0]}" "month=${programs[1]}" "quendra=${programs[2]}"
