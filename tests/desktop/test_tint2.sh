#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification-area icon in tint2's XEmbed tray: it docks, a left click brings the hidden
# window back, it docks again when tint2 restarts, and it goes with the program.
# Usage: test_tint2.sh PATH/TO/quendra
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832

# The tray icon: the program's window inside tint2's panel.
tray_icon=
find_tray_icon() {
    [ -n "$DESK_TINT2_WIN" ] || return 1
    tray_icon=$(xwininfo -tree -id "$DESK_TINT2_WIN" 2>/dev/null |
        awk '/\("quendra" "quendra"\)/ { print $1; exit }')
    [ -n "$tray_icon" ] && [ "$(desk_map_state "$tray_icon")" = IsViewable ]
}
no_tray_icon() { ! find_tray_icon; }
click_tray_icon() {
    local g at size
    g=$(desk_geometry "$tray_icon")
    at=${g% *} size=${g#* }
    desk_click $((${at%,*} + ${size%x*} / 2)) $((${at#*,} + ${size#*x} / 2))
}
mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }

# hide_then_click_icon WHEN: hides the window with its button, brings it back with the icon.
hide_then_click_icon() {
    desk_click $((left + 133 + 12)) $((top + 12))
    desk_wait_for 3 unmapped || desk_fail "$1: the hide button hides the window"
    click_tray_icon
    if desk_wait_for 3 mapped; then
        desk_pass "$1: a left click on the icon shows the window"
        desk_check_eq "$1: it comes back at its place" "$left,$top" "$(desk_position "$win")"
    else
        desk_fail "$1: a left click on the icon shows the window"
    fi
}

desk_start_desktop || desk_abort "the desktop starts (Xvfb, openbox)"
desk_start_tint2 || desk_abort "tint2 starts"
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID

desk_check "the icon docks in tint2's notification area" desk_wait_for 5 find_tray_icon
hide_then_click_icon "first tint2"
desk_screenshot tint2 >/dev/null

desk_stop_tint2
desk_start_tint2 || desk_abort "tint2 starts again"
desk_check "the icon docks again in the restarted tint2" desk_wait_for 10 find_tray_icon
hide_then_click_icon "restarted tint2"

desk_click $((left + 160 + 12)) $((top + 12))
desk_wait_exit "$pid" 10
desk_check_eq "the exit button ends the program with status 0" 0 "$?"
desk_check "the icon is gone from tint2 after exit" desk_wait_for 3 no_tray_icon

desk_finish
