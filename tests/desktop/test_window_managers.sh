#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window under a given window manager: at its place, without a frame, kept above an
# ordinary window that is clicked, not moved by Alt+drag, out of the task bar.
# Usage: test_window_managers.sh PATH/TO/quendra openbox|xfwm4
# The predicates below are called through desk_wait_for and desk_holds.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
wm=${2:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
case $wm in
openbox) start_wm=desk_start_wm ;;
xfwm4) start_wm=desk_start_xfwm4 ;;
*) desk_abort "the window manager is the second argument: openbox or xfwm4" "got: '$wm'" ;;
esac

title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 width=194 height=188
hide_border_x=$((left + 133 + 12)) border=3B71AB

desk_note "window manager: $wm"
desk_start_x && "$start_wm" || desk_abort "the desktop starts (Xvfb, $wm)"
DESK_APP_HOME=$(mktemp -d "$DESK_TMP/home.XXXXXX")
DESK_APP_RUNTIME=$(mktemp -d "$DESK_TMP/runtime.XXXXXX")
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID

# --- place, frame, task bar --------------------------------------------------------------------

desk_check_eq "window at $left,$top, ${width}x$height" "$left,$top ${width}x$height" \
    "$(desk_geometry "$win")"
desk_check_eq "no frame: the window manager's frame is the window itself" \
    "$left,$top ${width}x$height" "$(desk_geometry "$(desk_frame "$win")")"
extents=$(desk_prop "$win" _NET_FRAME_EXTENTS)
desk_check_eq "frame extents are all 0" "0, 0, 0, 0" "${extents:-0, 0, 0, 0}"
state=$(desk_prop "$win" _NET_WM_STATE)
desk_check_in "kept above (_NET_WM_STATE_ABOVE)" _NET_WM_STATE_ABOVE "$state"
desk_check_in "out of the task bar (_NET_WM_STATE_SKIP_TASKBAR)" _NET_WM_STATE_SKIP_TASKBAR "$state"

# --- above an ordinary window that is clicked --------------------------------------------------

desk_start_helper_window 400x200+1300+700 || desk_abort "an ordinary window shows"
helper=$DESK_HELPER_WIN
helper_frame=$(desk_frame "$helper")
# A click on the part of it that the calendar does not cover: it takes the focus and would come
# to the front.
desk_click 1350 750
active() {
    local id
    id=$(xprop -root -notype _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n 1)
    [ "$((id))" = "$helper" ]
}
desk_check "the clicked ordinary window is active" desk_wait_for 3 active
desk_check_stacked_above "stacked above the clicked ordinary window" "$win" "$helper"
desk_check_near "the hide button still shows over it" "$(desk_live_pixel "$hide_border_x" "$top")" \
    "$border" 0

# --- Alt+drag ----------------------------------------------------------------------------------

desk_check_alt_drag_moves "$helper_frame"
desk_alt_drag $((left + 60)) $((top + 14)) -60 -50
if desk_holds 0.5 desk__position_is "$win" "$left,$top"; then
    desk_pass "Alt+drag does not move the calendar window"
else
    desk_fail "Alt+drag does not move the calendar window" "now at $(desk_position "$win")"
fi

desk_stop_program "$DESK_HELPER_PID"

# --- hidden and shown again --------------------------------------------------------------------

# Window managers drop a window's state when it is hidden; it must come back with it.
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
desk_click "$hide_border_x" $((top + 12))
desk_wait_for 3 unmapped || desk_fail "the hide button hides the window"
# A second start brings the running window back, as the tray icon would.
desk_launch_program "$program"
desk_wait_exit "$DESK_APP_PID" 10 || desk_fail "a second start ends"
if desk_wait_for 3 mapped; then
    state=$(desk_prop "$win" _NET_WM_STATE)
    desk_check_eq "shown again at $left,$top" "$left,$top" "$(desk_position "$win")"
    desk_check_in "shown again: kept above" _NET_WM_STATE_ABOVE "$state"
    desk_check_in "shown again: out of the task bar" _NET_WM_STATE_SKIP_TASKBAR "$state"
else
    desk_fail "a second start shows the hidden window again"
fi
desk_stop_program "$pid"

desk_finish
