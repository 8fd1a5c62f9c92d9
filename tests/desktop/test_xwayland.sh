#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window in a Wayland session, the program running as an X11 program through
# Xwayland, as it chooses where both are offered, with a headless Wayland compositor:
# - mutter keeps it at its place, above other windows and out of the task bar, as it does for an
#   X11 desktop;
# - weston shows it whole, but at a place of its own choosing, and keeps no window state for X11
#   programs.
# Usage: dbus-run-session -- test_xwayland.sh PATH/TO/quendra mutter|weston
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
compositor_program=${2:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
width=194 height=188

# The compositor's own runtime folder, where it puts its sockets and Xwayland's authority file.
session=$(mktemp -d "$DESK_TMP/session.XXXXXX")
chmod 0700 "$session"
wayland=quendra-test-$$
log=$DESK_TMP/$compositor_program.log
case $compositor_program in
mutter)
    XDG_RUNTIME_DIR=$session mutter --headless --wayland --virtual-monitor 1920x1080 \
        --wayland-display "$wayland" >"$log" 2>&1 &
    xwayland_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" |
        head -n 1; }
    authority() { find "$session" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1; }
    left=1486 top=832
    ;;
weston)
    XDG_RUNTIME_DIR=$session weston --backend=headless-backend.so --xwayland --width=1920 \
        --height=1080 --socket="$wayland" --idle-time=0 >"$log" 2>&1 &
    xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" |
        head -n 1; }
    authority() { echo /dev/null; }
    # Where weston 10 puts a new window of its own accord.
    left=32 top=32
    ;;
*) desk_abort "the compositor is the second argument: mutter or weston" \
    "got: '$compositor_program'" ;;
esac
compositor=$!
desk__track "$compositor"
DESK_PIDS+=("$compositor")
xwayland_ready() {
    local display
    display=$(xwayland_display)
    [ -n "$display" ] && DISPLAY=$display XAUTHORITY=$(authority) xdpyinfo >/dev/null 2>&1
}
if ! desk_wait_for "$DESK_START_TIMEOUT" xwayland_ready; then
    desk__show_log "$log"
    desk_abort "$compositor_program starts headless with Xwayland"
fi
DISPLAY=$(xwayland_display)
XAUTHORITY=$(authority)
export DISPLAY XAUTHORITY
desk_note "$compositor_program on Wayland display $wayland, Xwayland on $DISPLAY"

# A Wayland session offers both, and Qt's Wayland platform is installed: the program still picks
# X11. The compositor's socket is named by its full path, as the program has a runtime folder of
# its own.
DESK_APP_ENV=(WAYLAND_DISPLAY="$session/$wayland" XAUTHORITY="$XAUTHORITY" XDG_SESSION_TYPE=wayland)
desk_launch_program "$program"
desk_wait_for "$DESK_START_TIMEOUT" desk__program_window "$DESK_APP_PID" "$title_pattern" ||
    desk_abort "the calendar window shows through Xwayland" "$(tail -n 5 "$DESK_APP_LOG")"
win=$DESK_APP_WIN
at_place() { [ "$(desk_geometry "$win")" = "$left,$top ${width}x$height" ]; }
if desk_wait_for 3 at_place; then
    desk_pass "window at $left,$top, ${width}x$height"
else
    desk_fail "window at $left,$top, ${width}x$height" "got: $(desk_geometry "$win")"
fi
# weston wraps every X11 window in a frame window with room for a shadow, so only mutter's frame
# can be compared.
if [ "$compositor_program" = mutter ]; then
    desk_check_eq "no frame: the window manager's frame is the window itself" \
        "$left,$top ${width}x$height" "$(desk_geometry "$(desk_frame "$win")")"
    state=$(desk_prop "$win" _NET_WM_STATE)
    desk_check_in "kept above (_NET_WM_STATE_ABOVE)" _NET_WM_STATE_ABOVE "$state"
    desk_check_in "out of the task bar (_NET_WM_STATE_SKIP_TASKBAR)" _NET_WM_STATE_SKIP_TASKBAR \
        "$state"
fi

desk_finish
