#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ways back to the window, in instructions (callgrind), read against the same floors in one
# run: the first start to its first frame, a later start that hands its request to the running
# instance, and the running instance's work for each hide and show, with the paint events that
# show costs. Runs in the private desktop session of bench/session.sh. Builds nothing.
#
# usage: bench/run_way_back.sh [BUILD_DIR] [SHOWS]    (defaults: build-bench, 5)
set -eu

build=${1:-build-bench}
shows=${2:-5}
shim=$build/bench/first_frame_shim.so
quendra=$build/quendra
for file in "$shim" "$quendra" "$build/bench/floor" "$build/bench/month_floor" \
    "$build/bench/fonts_floor" "$build/bench/load_floor_cxx" "$build/bench/load_floor_core" \
    "$build/bench/load_floor_program"; do
    if [ ! -e "$file" ]; then
        echo "missing $file: build first (cmake --build $build)" >&2
        exit 2
    fi
done
for tool in valgrind callgrind_annotate xdotool perl; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

. "$(dirname "$0")/session.sh"
echo "display $DISPLAY, openbox, trayer, session bus"

# A clean environment; each run adds its own runtime folder. A command, not a function, so that
# a run in the background is the program's own process.
clean=(env -i DISPLAY="$DISPLAY" HOME="$HOME" PATH="$PATH" LANG=C.UTF-8
       DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")

# The total instructions of a callgrind output file.
total() {
    sed -n 's/^totals: *//p' "$1"
}

# Calls of each paintEvent in a callgrind output file: "name count" lines.
paint_calls() {
    perl -ne '
        if (/^(c?)fn=\((\d+)\)(?: (.*))?$/) { $name{$2} = $3 if defined $3; $callee = $2 if $1 }
        elsif (/^calls=(\d+)/) { $calls{$callee} += $1 }
        END { for (sort keys %calls) { print "$name{$_} $calls{$_}\n" if $name{$_} =~ /::paintEvent\(/ } }
    ' "$1"
}

declare -A counts statuses

# From exec to the first frame, as bench/run_first_frame.sh counts it.
first_frame() {
    local name=$1 program=$2
    runtime=$work/runtime-$name
    mkdir -m 700 "$runtime"
    "${clean[@]}" XDG_RUNTIME_DIR="$runtime" LD_PRELOAD="$(realpath "$shim")" FIRST_FRAME_EXIT=1 \
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" "$program" \
        >"$work/$name.log" 2>&1 || true
    counts[$name]=$(total "$work/callgrind.$name")
}

# From exec to the end of a program that ends by itself.
whole_run() {
    local name=$1
    shift
    runtime=$work/runtime-$name
    mkdir -p -m 700 "$runtime"
    statuses[$name]=0
    "${clean[@]}" XDG_RUNTIME_DIR="$runtime" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" "$@" \
        >"$work/$name.log" 2>&1 || statuses[$name]=$?
    counts[$name]=$(total "$work/callgrind.$name")
}

# Whether the calendar window of process $1 is shown (the tray icon is a window of it too).
visible() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xdotool getwindowgeometry "$window" | grep -q 'Geometry: 194x188' && return 0
    done
    return 1
}

hidden() {
    ! visible "$1"
}

hide() {
    # The calendar's hide button, in the header at the window's fixed place.
    xdotool mousemove --sync $((1486 + 145)) $((832 + 12)) click 1
    wait_for 600 hidden "$1"
    # Away, so that the window comes back without a button under the pointer to light up.
    xdotool mousemove --sync 100 100
}

# The running instance under callgrind from its start to SIGTERM, hidden and shown again $2 times
# by later starts; settled for a few seconds after each step, so that no work is cut short.
shown_times() {
    local name=show-$1 times=$1 pid
    runtime=$work/runtime-$name
    mkdir -m 700 "$runtime"
    "${clean[@]}" XDG_RUNTIME_DIR="$runtime" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" "$quendra" \
        >"$work/$name.log" 2>&1 &
    pid=$!
    wait_for 1200 visible $pid
    sleep 5
    for _ in $(seq "$times"); do
        hide $pid
        sleep 2
        "${clean[@]}" XDG_RUNTIME_DIR="$runtime" "$quendra" >>"$work/$name.log" 2>&1
        wait_for 600 visible $pid
        sleep 3
    done
    kill -TERM $pid
    wait $pid || true
    counts[$name]=$(total "$work/callgrind.$name")
}

echo
echo "running (each under callgrind, the shows last about a minute)..."
first_frame bare "$build/bench/floor"
first_frame month "$build/bench/month_floor"
first_frame fonts "$build/bench/fonts_floor"
first_frame first "$quendra"
whole_run load_cxx "$build/bench/load_floor_cxx"
whole_run load_core "$build/bench/load_floor_core"
whole_run load_program "$build/bench/load_floor_program"

# A later start against a running instance that is not under callgrind.
runtime=$work/runtime-second
mkdir -m 700 "$runtime"
"${clean[@]}" XDG_RUNTIME_DIR="$runtime" "$quendra" >"$work/running.log" 2>&1 &
running=$!
wait_for 300 visible $running
whole_run second "$quendra"
kill -TERM $running
wait $running || true

shown_times 0
shown_times "$shows"

for name in "${!counts[@]}"; do
    if [ -z "${counts[$name]}" ]; then
        echo "callgrind gave no count for $name:" >&2
        cat "$work/$name.log" >&2
        exit 1
    fi
done

echo
echo "instructions (callgrind, M = million):"
row() {
    awk -v what="$1" -v n="$2" -v bare="${counts[bare]}" -v month="${counts[month]}" \
        -v first="${counts[first]}" \
        'BEGIN { printf "  %-44s %7.1f M  %5.2f x bare  %5.2f x month  %5.3f x first start\n",
                 what, n / 1e6, n / bare, n / month, n / first }'
}
row "bare window, first frame" "${counts[bare]}"
row "month floor, first frame" "${counts[month]}"
row "month in four fonts, first frame" "${counts[fonts]}"
row "first start, first frame" "${counts[first]}"
row "later start, exec to exit" "${counts[second]}"
row "loading: the program's libraries, no work" "${counts[load_program]}"
row "loading: QtCore alone" "${counts[load_core]}"
row "loading: the C++ runtime alone" "${counts[load_cxx]}"
per_show=$(( (counts[show-$shows] - counts[show-0]) / shows ))
row "running instance, each hide and show" "$per_show"
if [ "${statuses[second]}" != 0 ]; then
    echo "the later start ended with ${statuses[second]}, not 0:" >&2
    cat "$work/second.log" >&2
    exit 1
fi

echo
echo "paint events in the running instance for each hide and show ($shows shows):"
join -a 1 -e 0 -o 0,1.2,2.2 <(paint_calls "$work/callgrind.show-$shows" | sort) \
    <(paint_calls "$work/callgrind.show-0" | sort) |
    awk -v shows="$shows" '{ printf "  %-60s %5.2f\n", $1, ($2 - $3) / shows }'
