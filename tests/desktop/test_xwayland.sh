#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window in a Wayland session: mutter as a headless Wayland compositor, the program
# running as an X11 program through Xwayland, as it chooses where both are offered. mutter keeps
# it at its place, above other windows and out of the task bar, as it does for an X11 desktop.
# Usage: dbus-run-session -- test_xwayland.sh PATH/TO/quendra
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 width=194 height=188

# The compositor's own runtime folder, where it puts its sockets and Xwayland's authority file.
session=$(mktemp -d "$DESK_TMP/session.XXXXXX")
chmod 0700 "$session"
wayland=quendra-test-$$
XDG_RUNTIME_DIR=$session mutter --headless --wayland --virtual-monitor 1920x1080 \
    --wayland-display "$wayland" >"$DESK_TMP/mutter.log" 2>&1 &
compositor=$!
desk__track "$compositor"
DESK_PIDS+=("$compositor")
xwayland_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' \
    "$DESK_TMP/mutter.log" | head -n 1; }
xwayland_ready() {
    local display
    display=$(xwayland_display)
    [ -n "$display" ] && DISPLAY=$display XAUTHORITY=$(authority) xdpyinfo >/dev/null 2>&1
}
authority() { find "$session" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1; }
if ! desk_wait_for "$DESK_TIMEOUT" xwayland_ready; then
    desk__show_log "$DESK_TMP/mutter.log"
    desk_abort "mutter starts headless with Xwayland"
fi
DISPLAY=$(xwayland_display)
XAUTHORITY=$(authority)
export DISPLAY XAUTHORITY
desk_note "mutter on Wayland display $wayland, Xwayland on $DISPLAY"

# A Wayland session offers both; the program picks X11.
DESK_APP_ENV=(WAYLAND_DISPLAY="$wayland" XAUTHORITY="$XAUTHORITY" XDG_SESSION_TYPE=wayland)
desk_launch_program "$program"
desk_wait_for "$DESK_TIMEOUT" desk__program_window "$DESK_APP_PID" "$title_pattern" ||
    desk_abort "the calendar window shows through Xwayland" "$(tail -n 5 "$DESK_APP_LOG")"
win=$DESK_APP_WIN
at_place() { [ "$(desk_geometry "$win")" = "$left,$top ${width}x$height" ]; }
if desk_wait_for 3 at_place; then
    desk_pass "window at $left,$top, ${width}x$height"
else
    desk_fail "window at $left,$top, ${width}x$height" "got: $(desk_geometry "$win")"
fi
desk_check_eq "no frame: the window manager's frame is the window itself" \
    "$left,$top ${width}x$height" "$(desk_geometry "$(desk_frame "$win")")"
state=$(desk_prop "$win" _NET_WM_STATE)
desk_check_in "kept above (_NET_WM_STATE_ABOVE)" _NET_WM_STATE_ABOVE "$state"
desk_check_in "out of the task bar (_NET_WM_STATE_SKIP_TASKBAR)" _NET_WM_STATE_SKIP_TASKBAR "$state"

desk_finish
