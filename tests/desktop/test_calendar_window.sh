#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window on a real desktop (openbox with trayer): where it opens and how big, that
# it stays on top without a frame or a task-bar entry, that it offers closing only, its title, its
# look, the hover light of its buttons, that Alt+drag cannot move it, and that its hide and exit
# buttons work when clicked.
# Usage: test_calendar_window.sh PATH_TO_QUENDRA
# With QUENDRA_SCREENSHOT_OUT=FILE the window and 24 pixels of desktop around it are also saved
# as FILE (the picture in docs/ is made this way).
# The small predicates below are called through desk_wait_for, desk_holds and check_column, calls
# that shellcheck does not follow.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"

title='Quendra | 2.0.1.4R'
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 width=194 height=188
strip_rows=28
# Buttons: their left edges within the window. They are 25 pixels square; their bodies are one
# pixel smaller, the rest being room for the border's width.
hide_x=133 exit_x=160 body_rows=24
red=FF0000 money_green=C0DCC0
button_light=D2E6EF button_dark=1175C8
border=3B71AB hover_border=97B6D7

desk_start_desktop --with-trayer || desk_abort "the desktop starts (Xvfb, openbox, trayer)"
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID

# --- place, size, frame, stacking, task bar, title ---------------------------------------------

geometry=$(desk_geometry "$win")
desk_check_eq "window at $left,$top" "$left,$top" "${geometry% *}"
desk_check_eq "window is ${width}x$height" "${width}x$height" "${geometry#* }"
desk_check_eq "the window manager adds no frame (frame geometry equals the window's)" \
    "$geometry" "$(desk_geometry "$(desk_frame "$win")")"
desk_check_eq "frame extents are all 0" "0, 0, 0, 0" "$(desk_prop "$win" _NET_FRAME_EXTENTS)"

state=$(desk_prop "$win" _NET_WM_STATE)
type=$(desk_prop "$win" _NET_WM_WINDOW_TYPE)
desk_check_in "_NET_WM_STATE has _NET_WM_STATE_ABOVE" _NET_WM_STATE_ABOVE "$state"
if [[ ", $state, " == *", _NET_WM_STATE_SKIP_TASKBAR, "* ]]; then
    desk_pass "kept out of the task bar (_NET_WM_STATE_SKIP_TASKBAR)"
elif [[ $type == _NET_WM_WINDOW_TYPE_UTILITY* ]]; then
    # Task bars list normal windows only; the first type is the one window managers go by.
    desk_pass "kept out of the task bar (_NET_WM_WINDOW_TYPE_UTILITY)"
else
    desk_fail "kept out of the task bar" "_NET_WM_STATE = $state" "_NET_WM_WINDOW_TYPE = $type"
fi

desk_check_eq "_NET_WM_NAME is \"$title\"" "\"$title\"" "$(desk_prop "$win" _NET_WM_NAME)"
desk_check_eq "WM_CLASS is quendra" '"quendra", "quendra"' "$(desk_prop "$win" WM_CLASS)"
# What the window manager grants: closing, but no moving, resizing or maximising.
actions=$(desk_prop "$win" _NET_WM_ALLOWED_ACTIONS)
desk_check_in "the window manager offers to close the window" _NET_WM_ACTION_CLOSE "$actions"
if [[ $actions == *_NET_WM_ACTION_MOVE* || $actions == *_NET_WM_ACTION_RESIZE* ||
    $actions == *_NET_WM_ACTION_MAXIMIZE* ]]; then
    desk_fail "the window manager offers no moving, resizing or maximising" "$actions"
else
    desk_pass "the window manager offers no moving, resizing or maximising"
fi

# --- look --------------------------------------------------------------------------------------

shot=$(desk_screenshot first) || desk_abort "screenshot of the desktop"
if [ -n "${QUENDRA_SCREENSHOT_OUT:-}" ]; then
    mkdir -p "$(dirname "$QUENDRA_SCREENSHOT_OUT")"
    desk_check "window picture saved to $QUENDRA_SCREENSHOT_OUT" \
        convert "$shot" -crop "$((width + 48))x$((height + 48))+$((left - 24))+$((top - 24))" \
        +repage -strip "$QUENDRA_SCREENSHOT_OUT"
fi
# The window's place in the screenshot on its own, so that each look below reads a small picture.
look=$DESK_TMP/window.png
convert "$shot" -crop "${width}x$height+$left+$top" +repage "$look" ||
    desk_abort "window cut out of the screenshot"

# check_column WHAT X FIRST LAST COLOURS: rows FIRST to LAST of the window's column X are each
# within 2 a channel of what `COLOURS FIRST LAST` prints for them, one a line.
check_column() {
    local what=$1 x=$2 first=$3 last=$4 colours=$5 rows expected row off=()
    mapfile -t rows < <(desk_column "$look" "$x" 0 $((last + 1)))
    mapfile -t expected < <("$colours" "$first" "$last")
    for ((row = first; row <= last; row++)); do
        desk_near "${rows[row]:-}" "${expected[row - first]:-}" 2 ||
            off+=("row $row: #${rows[row]:-none}, expected #${expected[row - first]:-none}")
    done
    if [ ${#off[@]} -eq 0 ]; then desk_pass "$what"; else desk_fail "$what" "${off[@]}"; fi
}

# The header strip's rows run from red on row 0 to money green on row 27. A one-pixel raised
# bevel lies over the first and last: white at 180/255 on top, black at 160/255 at the bottom.
strip_colours() { desk_mix "$red" "$money_green" $((strip_rows - 1)) $(seq "$1" "$2"); }
bevel_colours() {
    local row
    for row in $(seq "$1" "$2"); do
        if [ "$row" -eq 0 ]; then
            desk_over FFFFFF 180 "$(strip_colours 0 0)"
        else
            desk_over 000000 160 "$(strip_colours "$row" "$row")"
        fi
    done
}

# A button body has two bands: light blue on row 0 to the dark blue on row 7, where 35 % of the
# body's 24 rows ends (round(8.4) = 8 rows), then back from row 7 to light blue on row 23. Rows
# 0 and 23 lie under the border.
body_colours() {
    local row upper=() lower=()
    for row in $(seq "$1" "$2"); do
        if [ "$row" -le 7 ]; then upper+=("$row"); else lower+=($((row - 7))); fi
    done
    [ ${#upper[@]} -eq 0 ] || desk_mix "$button_light" "$button_dark" 7 "${upper[@]}"
    [ ${#lower[@]} -eq 0 ] ||
        desk_mix "$button_dark" "$button_light" $((body_rows - 1 - 7)) "${lower[@]}"
}

# The strip's column is left of the buttons; a button's is two pixels in from its left edge,
# clear of the rounded corner and the glyph.
last=$((strip_rows - 1))
check_column "header strip, first row under the bevel: red" 60 1 1 strip_colours
check_column "header strip, last row over the bevel: money green" 60 $((last - 1)) $((last - 1)) \
    strip_colours
check_column "header strip rows between follow the gradient" 60 2 $((last - 2)) strip_colours
check_column "header bevel: light top row" 60 0 0 bevel_colours
check_column "header bevel: dark bottom row" 60 $last $last bevel_colours
for button in "hide $hide_x" "exit $exit_x"; do
    read -r name x <<<"$button"
    check_column "$name button body: light blue to #$button_dark at 35 % and back" $((x + 2)) \
        1 $((body_rows - 2)) body_colours
    desk_check_near "$name button border, middle of its top edge, is #$border" \
        "$(desk_pixel "$look" $((x + 12)) 0)" "$border" 0
done

read -r share colour < <(desk_main_colour "$look" "${width}x$((height - strip_rows))+0+$strip_rows")
if [ "${share:-0}" -ge 50 ] && desk_near "${colour:-000000}" F0F0F0 15; then
    desk_pass "calendar background is light (#$colour on $share % of the area)"
else
    desk_fail "calendar background is light" \
        "commonest colour #${colour:-none} on ${share:-0} % of the area"
fi

# --- hover -------------------------------------------------------------------------------------

hide_border() { desk_live_pixel $((left + hide_x + 12)) "$top"; }
hide_border_is() { [ "$(hide_border)" = "$1" ]; }
# check_hide_border WHAT COLOUR: the hide button's border turns COLOUR within 3 s.
check_hide_border() {
    if desk_wait_for 3 hide_border_is "$2"; then
        desk_pass "$1"
    else
        desk_fail "$1" "got #$(hide_border)"
    fi
}

xdotool mousemove --sync $((left + hide_x + 12)) $((top + 12))
check_hide_border "hide button border turns #$hover_border under the pointer" "$hover_border"
desk_check_near "exit button border stays #$border meanwhile" \
    "$(desk_live_pixel $((left + exit_x + 12)) "$top")" "$border" 0
desk_park_pointer
check_hide_border "hide button border is #$border again once the pointer leaves" "$border"

# --- above other windows; Alt+drag -------------------------------------------------------------

# An ordinary window opened later over the calendar's upper part, buttons included; it takes
# the focus.
desk_start_helper_window 400x200+1300+700 || desk_abort "an ordinary window to compare with shows"
helper=$DESK_HELPER_WIN
read -r helper_at helper_size <<<"$(desk_geometry "$(desk_frame "$helper")")"
if ((${helper_at%,*} + ${helper_size%x*} <= left + hide_x + 12 ||
    ${helper_at#*,} > top)); then
    desk_fail "an ordinary window opened later stays under it" \
        "the ordinary window at $helper_at, $helper_size, misses the hide button"
else
    desk_check_near "an ordinary window opened later stays under it (its hide button still shows)" \
        "$(hide_border)" "$border" 0
fi
desk_check_stacked_above "stacked above an ordinary window opened later" "$win" "$helper"

# The gesture must move an ordinary window, or the calendar's staying put would prove nothing.
position_is() { [ "$(desk_position "$1")" = "$2" ]; }
helper_frame=$(desk_frame "$helper")
helper_before=$(desk_position "$helper_frame")
helper_after=$((${helper_before%,*} - 60)),$((${helper_before#*,} - 50))
desk_modifier_drag alt $((${helper_before%,*} + 20)) $((${helper_before#*,} + 20)) -60 -50
# The window manager finishes the move in its own time.
desk_wait_for 2 position_is "$helper_frame" "$helper_after"
desk_check_eq "Alt+drag moves an ordinary window by -60,-50" \
    "$helper_after" "$(desk_position "$helper_frame")"

# Dragged by the header strip, left of the buttons.
before=$(desk_position "$win")
desk_modifier_drag alt $((${before%,*} + 60)) $((${before#*,} + 14)) -60 -50
if desk_holds "$DESK_HOLD" position_is "$win" "$before"; then
    desk_pass "Alt+drag does not move the window"
else
    desk_fail "Alt+drag does not move the window" "was at $before, now at $(desk_position "$win")"
fi
desk_stop_program "$DESK_HELPER_PID"

# --- hide --------------------------------------------------------------------------------------

# Clicks go where the window is now, so that a failure above does not spoil these.
at=$(desk_position "$win")
desk_click $((${at%,*} + hide_x + 12)) $((${at#*,} + 12))
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
if desk_wait_for 3 unmapped; then
    desk_pass "clicking the hide button unmaps the window"
else
    desk_fail "clicking the hide button unmaps the window" "map state: $(desk_map_state "$win")"
fi
desk_check_holds "the program keeps running once hidden" desk_running "$pid"
desk_stop_program "$pid"

# --- exit --------------------------------------------------------------------------------------

desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows again"
at=$(desk_position "$DESK_APP_WIN")
desk_click $((${at%,*} + exit_x + 12)) $((${at#*,} + 12))
desk_wait_exit "$DESK_APP_PID" 10
status=$?
if [ "$status" -eq 124 ] && desk_running "$DESK_APP_PID"; then
    desk_fail "clicking the exit button ends the program" "still running 10 s after the click"
else
    desk_check_eq "clicking the exit button ends the program with status 0" 0 "$status"
fi

desk_finish
