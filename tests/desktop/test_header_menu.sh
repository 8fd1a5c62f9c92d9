#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The header strip's context menu on a real desktop (openbox and trayer): a right click and the
# menu key open it, its first item shows the About window at its place, its second ends the
# program with status 0 and takes the tray icon away. Usage: test_header_menu.sh PATH/TO/quendra
# The predicates below are called through desk_wait_for and desk_holds.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"

title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 strip_rows=28
about_at=1253,793 about_size=225x184

tray_icon=
find_tray_icon() {
    tray_icon=$(xwininfo -tree -id "$DESK_TRAYER_WIN" 2>/dev/null |
        awk '/\("quendra" "quendra"\)/ { print $1; exit }')
    [ -n "$tray_icon" ]
}
no_tray_icon() { ! find_tray_icon; }

# The program's visible override-redirect window that is neither its main window nor its tray
# icon: the menu. Sets menu.
menu=
find_menu() {
    local id
    menu=
    for id in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        [ -n "$tray_icon" ] && [ "$id" = "$((tray_icon))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        menu=$id
        return 0
    done
    return 1
}
no_menu() { ! find_menu; }

# click_item N: a left click on the middle of the Nth of the menu's two items.
click_item() {
    local g at size
    g=$(desk_geometry "$menu")
    at=${g% *} size=${g#* }
    desk_click $((${at%,*} + ${size%x*} / 2)) $((${at#*,} + ${size#*x} * (2 * $1 - 1) / 4))
}

about_window=
find_about() {
    about_window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Form2$' 2>/dev/null |
        head -n 1)
    [ -n "$about_window" ]
}

desk_start_desktop --with-trayer || desk_abort "the desktop starts (Xvfb, openbox, trayer)"
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID
desk_wait_for 5 find_tray_icon || desk_fail "the icon is docked in the tray"

# --- right click on the header strip -----------------------------------------------------------

click_x=$((left + 60)) click_y=$((top + 14))
xdotool mousemove --sync "$click_x" "$click_y" click 3
if desk_wait_for 3 find_menu; then
    desk_pass "a right click on the header strip opens a menu"
    desk_check_eq "the menu opens at the pointer" "$click_x,$click_y" "$(desk_position "$menu")"
    # Kept with DESK_KEEP_FILES=1, to look at.
    desk_screenshot menu >/dev/null
    click_item 1
    desk_check "\"Про програму\" closes the menu" desk_wait_for 3 no_menu
    if desk_wait_for 3 find_about; then
        desk_pass "\"Про програму\" shows the About window"
        desk_check_eq "the About window is at $about_at, $about_size" "$about_at $about_size" \
            "$(desk_geometry "$about_window")"
    else
        desk_fail "\"Про програму\" shows the About window"
    fi
else
    desk_fail "a right click on the header strip opens a menu"
fi
desk_check "the calendar window stays" desk_holds 0.3 desk_running "$pid"

# A right click on the calendar opens nothing.
xdotool mousemove --sync $((left + 97)) $((top + 120)) click 3
desk_check "a right click on the calendar opens no menu" desk_holds 0.5 no_menu

# --- the menu key, then the exit item ----------------------------------------------------------

# A left click on the strip, clear of the buttons, gives the window the focus and does nothing
# else.
desk_click $((left + 60)) $((top + 14))
xdotool key Menu
if desk_wait_for 3 find_menu; then
    desk_pass "the menu key opens the menu once the window has the focus"
    desk_check_eq "the menu opens under the header strip" "$left,$((top + strip_rows))" \
        "$(desk_position "$menu")"
    click_item 2
    desk_wait_exit "$pid" 10
    status=$?
    if [ "$status" -eq 124 ]; then
        desk_fail "\"Вихід\" ends the program" "still running 10 s after the click"
    else
        desk_check_eq "\"Вихід\" ends the program with status 0" 0 "$status"
        desk_check "the icon is gone from the tray" desk_wait_for 3 no_tray_icon
    fi
else
    desk_fail "the menu key opens the menu once the window has the focus"
fi

desk_finish
