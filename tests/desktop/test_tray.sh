#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification-area icon on a real XEmbed tray (trayer), and the second start that brings the
# window back where there is no tray. Usage: test_tray.sh PATH/TO/quendra
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=$1
title_pattern='^Quendra \| 2\.0\.1\.4R$'
hide_x=$((133 + 12))
exit_x=$((160 + 12))

# The tray icon: the program's window inside trayer's tree.
tray_icon=
find_tray_icon() {
    desk_find_tray_icon || return 1
    tray_icon=$DESK_TRAY_ICON
}
no_tray_icon() { ! find_tray_icon; }
tray_icon_centre() {
    local g
    g=$(desk_geometry "$tray_icon")
    local at=${g% *} size=${g#* }
    printf '%d %d\n' $((${at%,*} + ${size%x*} / 2)) $((${at#*,} + ${size#*x} / 2))
}
click_tray_icon() {
    # shellcheck disable=SC2046
    xdotool mousemove --sync $(tray_icon_centre) click "$1"
}
mapped() { [ "$(desk_map_state "$1")" = IsViewable ]; }
unmapped() { [ "$(desk_map_state "$1")" = IsUnMapped ]; }
# Visible windows of the program other than its tray icon.
visible_windows() {
    local icon=-1
    find_tray_icon && icon=$((tray_icon))
    xdotool search --all --onlyvisible --pid "$1" 2>/dev/null | grep -vx -- "$icon" | wc -l
}
hide_window() {
    desk_click $((1486 + hide_x)) $((832 + 12))
    desk_wait_for 3 unmapped "$1"
}

desk_start_desktop --with-trayer || desk_abort "the desktop comes up"

# --- docked from the start; left click brings the hidden window back ----------------------------

DESK_APP_HOME=$(mktemp -d "$DESK_TMP/home.XXXXXX")
DESK_APP_RUNTIME=$(mktemp -d "$DESK_TMP/runtime.XXXXXX")
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
pid=$DESK_APP_PID
win=$DESK_APP_WIN
desk_check "the icon is docked in the tray right after start-up" desk_wait_for 5 find_tray_icon

hide_window "$win" || desk_fail "the hide button hides the window"
click_tray_icon 3
no_visible_window() { [ "$(visible_windows "$1")" -eq 0 ]; }
desk_check_holds "a right click on the icon leaves the window hidden" unmapped "$win" -- \
    "a right click on the icon opens no window" no_visible_window "$pid"

click_tray_icon 1
desk_check "a left click on the icon shows the window" desk_wait_for 3 mapped "$win"
desk_check_eq "it comes back at its place and size" "1486,832 194x188" "$(desk_geometry "$win")"
desk_check_eq "only the calendar window is visible" 1 "$(visible_windows "$pid")"

# --- the tray restarts -------------------------------------------------------------------------

desk_stop_trayer
desk_start_trayer || desk_abort "trayer starts again"
desk_check "the icon docks again in the restarted tray" desk_wait_for 10 find_tray_icon

# --- a second start while hidden ---------------------------------------------------------------

hide_window "$win" || desk_fail "the hide button hides the window"
desk_launch_program "$program"
second=$DESK_APP_PID
desk_wait_exit "$second" 10
desk_check_eq "a second start ends with status 0" 0 "$?"
desk_check "a second start shows the running window" desk_wait_for 3 mapped "$win"
desk_check_eq "the running window is still the only one" 1 "$(visible_windows "$pid")"

# --- exit takes the icon away ------------------------------------------------------------------

desk_click $((1486 + exit_x)) $((832 + 12))
desk_wait_exit "$pid" 10
desk_check_eq "the exit button ends the program with status 0" 0 "$?"
desk_check "the icon is gone from the tray after exit" desk_wait_for 3 no_tray_icon

# --- started before any tray, with arguments ---------------------------------------------------

desk_stop_trayer
DESK_APP_HOME= DESK_APP_RUNTIME=
desk_start_program "$title_pattern" "$program" --unknown argument ||
    desk_abort "the program starts with arguments and no tray"
desk_check_eq "arguments change nothing: window at its place" "1486,832 194x188" \
    "$(desk_geometry "$DESK_APP_WIN")"
desk_start_trayer || desk_abort "trayer starts late"
desk_check "the icon docks in a tray that appears later" desk_wait_for 10 find_tray_icon
desk_stop_program "$DESK_APP_PID"

desk_finish
