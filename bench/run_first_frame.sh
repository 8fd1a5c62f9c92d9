#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first frame of quendra against three floors built the same way: the bare window, the window
# with one month painted plainly as text, and that month in the calendar's four fonts. In one
# private desktop session (bench/session.sh) it counts the instructions from exec to the first
# frame under callgrind, then measures the wall-clock time to the first frame and the resident
# memory 1.5 s later over interleaved runs.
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
names=(bare month fonts quendra)
programs=("$build/bench/floor" "$build/bench/month_floor" "$build/bench/fonts_floor" "$build/quendra")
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
        -v fonts="${counts[fonts]}" \
        'BEGIN { printf "%-12s %8.1f M  %5.2f x bare  %5.2f x month  %5.2f x fonts\n", name, n / 1e6,
                 n / bare, n / month, n / fonts }'
done

echo
echo "wall clock and memory (interleaved runs):"
"$driver" "$@" "$shim" "bare=${programs[0]}" "month=${programs[1]}" "fonts=${programs[2]}" \
    "quendra=${programs[3]}" | tee "$work/driver.log"
# The medians once more, the frame against each floor and the memory above each.
awk '/^medians/ { on = 1; next }
     on && NF { frame[$1] = $3; rss[$1] = $(NF - 1); order[++n] = $1 }
     END {
         print "\nagainst the floors (frame: ratio of medians; RSS: MiB above):"
         for (i = 1; i <= n; ++i) {
             p = order[i]
             printf "%-12s frame %5.2f x bare  %5.2f x month  %5.2f x fonts   RSS %+6.2f month  %+6.2f fonts\n",
                    p, frame[p] / frame["bare"], frame[p] / frame["month"], frame[p] / frame["fonts"],
                    rss[p] - rss["month"], rss[p] - rss["fonts"]
         }
     }' "$work/driver.log"
