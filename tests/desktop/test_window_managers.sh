#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window under a given window manager: active at start with the keyboard in its unseen
# text box, at its place, without a frame, kept above an ordinary window that is clicked, back at
# its place when the window manager moves it, out of the task bar, and back with its focus after
# hide and show.
# Usage: test_window_managers.sh PATH/TO/quendra openbox|xfwm4|kwin_x11|mutter|gnome-shell
# The predicates below are called through desk_wait_for and desk_holds.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
wm=${2:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
# Each window manager's own key for moving a window by any point of it.
case $wm in
openbox) start_wm=desk_start_wm move_key=alt ;;
xfwm4) start_wm=desk_start_xfwm4 move_key=alt ;;
kwin_x11) start_wm=desk_start_kwin move_key=super ;;
mutter) start_wm=desk_start_mutter move_key=super ;;
gnome-shell) start_wm=desk_start_gnome_shell move_key=super ;;
*) desk_abort "the window manager is the second argument: openbox, xfwm4, kwin_x11, mutter or" \
    "gnome-shell; got: '$wm'" ;;
esac

title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 width=194 height=188
hide_border_x=$((left + 133 + 12)) border=3B71AB

desk_note "window manager: $wm"
desk_start_x && "$start_wm" || desk_abort "the desktop starts (Xvfb, $wm)"
desk_start_accessibility || desk_abort "the accessibility bus starts"
DESK_APP_HOME=$(mktemp -d "$DESK_TMP/home.XXXXXX")
DESK_APP_RUNTIME=$(mktemp -d "$DESK_TMP/runtime.XXXXXX")
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID

# --- the keyboard at start --------------------------------------------------------------------

# Started as a user starts a program, with no click, the window has the keyboard, and what is
# typed goes into the unseen text box Memo1 and changes nothing that can be seen.
active() {
    local id
    id=$(xprop -root -notype _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n 1)
    [ "$((id))" = "$1" ]
}
focused=
# focus_is ROLE PLACE: the object with the keyboard focus, as a screen reader finds it, with its
# place and size on the screen.
focus_is() { focused=$(desk_atspi focused "$pid" 2>/dev/null) && [ "$focused" = "$1"$'\t'"$2" ]; }
# The unseen text box, below the window's bottom edge.
memo1="$((left + 136)),$((top + 288)) 100x40"
desk_check "active at start, with no click" desk_wait_for 3 active "$win"
if desk_wait_for "$DESK_TIMEOUT" focus_is filler "$memo1"; then
    desk_pass "the keyboard is in Memo1 at start"
else
    desk_fail "the keyboard is in Memo1 at start" "focused: ${focused:-nothing}"
fi
before=$(desk_screenshot keys-before)
xdotool key --delay 50 x Page_Down Next Right Down Tab Tab
after=$(desk_screenshot keys-after)
# Compared in the window, where the keys would show: a desktop's own clock may tick in between.
desk_check_eq "typed keys change nothing that can be seen" 0 \
    "$(compare -metric AE -extract "${width}x$height+$left+$top" "$before" "$after" null: 2>&1)"
if focus_is filler "$memo1"; then
    desk_pass "the keyboard is still in Memo1 after the keys (Tab there and back)"
else
    desk_fail "the keyboard is still in Memo1 after the keys (Tab there and back)" \
        "focused: ${focused:-nothing}"
fi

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
desk_check "the clicked ordinary window is active" desk_wait_for "$DESK_TIMEOUT" active "$helper"
desk_check_stacked_above "stacked above the clicked ordinary window" "$win" "$helper"
desk_check_near "the hide button still shows over it" "$(desk_live_pixel "$hide_border_x" "$top")" \
    "$border" 0

# --- moved by the window manager ---------------------------------------------------------------

# A window manager that moves it anyway sees it go back to its place at once.
desk_check_modifier_drag_moves "$move_key" "$helper_frame"
at_place() { desk_wait_for 2 desk__position_is "$win" "$left,$top" && desk_holds 0.5 \
    desk__position_is "$win" "$left,$top"; }
for key in alt super; do
    desk_modifier_drag "$key" $((left + 60)) $((top + 14)) -60 -50
    if at_place; then
        desk_pass "$key+drag leaves the calendar window at its place"
    else
        desk_fail "$key+drag leaves the calendar window at its place" \
            "now at $(desk_position "$win")"
    fi
done
# A pager's or a script's request to move it (_NET_MOVERESIZE_WINDOW).
wmctrl -i -r "$(desk_hex_id "$win")" -e 0,100,100,-1,-1
if at_place; then
    desk_pass "a request to move it (_NET_MOVERESIZE_WINDOW) leaves it at its place"
else
    desk_fail "a request to move it (_NET_MOVERESIZE_WINDOW) leaves it at its place" \
        "now at $(desk_position "$win")"
fi

desk_stop_program "$DESK_HELPER_PID"

# --- hidden and shown again --------------------------------------------------------------------

# Window managers drop a window's state when it is hidden; it must come back with it.
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
# A click on the month gives it the keyboard, which it keeps while hidden.
desk_click $((left + 100)) $((top + 100))
calendar_focus=
# in_month FOCUSED: the focused object is a day of the month (the month's own focused part),
# within the month's area of the window.
in_month() {
    local x y
    [[ $1 =~ ^table\ cell$'\t'([0-9]+),([0-9]+)\  ]] || return 1
    x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
    [ "$x" -ge "$left" ] && [ "$x" -lt $((left + 194)) ] &&
        [ "$y" -ge $((top + 28)) ] && [ "$y" -lt $((top + 188)) ]
}
calendar_has_focus() {
    calendar_focus=$(desk_atspi focused "$pid" 2>/dev/null) && in_month "$calendar_focus"
}
desk_check "a click on the month gives it the keyboard" desk_wait_for 3 calendar_has_focus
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
    desk_check "shown again: active" desk_wait_for 3 active "$win"
    month_still_focused() { focused=$(desk_atspi focused "$pid" 2>/dev/null) && in_month "$focused"; }
    if desk_wait_for 3 month_still_focused; then
        desk_pass "shown again: the month still has the keyboard"
    else
        desk_fail "shown again: the month still has the keyboard" \
            "before: ${calendar_focus:-nothing}" "now: ${focused:-nothing}"
    fi
else
    desk_fail "a second start shows the hidden window again"
fi
desk_stop_program "$pid"

desk_finish
