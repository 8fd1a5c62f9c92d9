#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the start-up, memory and idle cost of quendra against the floor program on a private
# X server with a window manager, as on a desktop. Builds nothing.
#
# usage: bench/run_startup.sh [BUILD_DIR] [driver options...]
#   BUILD_DIR defaults to build-bench; driver options such as --runs 5 --idle-seconds 10 follow.
set -eu

build=build-bench
case "${1:-}" in
    ''|-*) ;;
    *) build=$1; shift ;;
esac
program=$build/quendra
floor=$build/bench/floor
driver=$build/bench/startup_driver
for file in "$program" "$floor" "$driver"; do
    if [ ! -x "$file" ]; then
        echo "missing $file: build first (cmake --build $build)" >&2
        exit 2
    fi
done

. "$(dirname "$0")/session.sh"

echo "display $DISPLAY, window manager openbox, session bus; $program against $floor"
"$driver" "$@" "$program" "$floor"
