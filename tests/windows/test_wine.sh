#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build under Wine, on a plain X server, unpacked from its zip into an empty folder as
# a Windows user would: the calendar window at its place without a frame, its header's colours,
# the hide button and the tray icon in Wine's notification area, a second start, the exit button,
# and the dialog's files in C:/users/ with the error report when one cannot be made.
# Usage: test_wine.sh PATH/TO/quendra-VERSION-windows-x86_64.zip PATH/TO/show_all_forms.exe
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# Wine starts its programs in its own time, more so on a busy machine.
DESK_TIMEOUT=${DESK_TIMEOUT:-60}
# shellcheck source-path=SCRIPTDIR source=../desktop/desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/desktop.sh"

zip=${1:-}
all_forms=${2:-}
[ -f "$zip" ] && [ -f "$all_forms" ] ||
    desk_abort "the zip and show_all_forms.exe are the arguments" "got: '$zip' '$all_forms'"
zip=$(realpath "$zip")

title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832 width=194 height=188
hide_x=$((left + 133 + 12)) exit_x=$((left + 160 + 12)) button_y=$((top + 12))
red=FF0000 money_green=C0DCC0 strip_rows=28

desk_start_x || desk_abort "the X server starts"
prefix=$DESK_TMP/prefix
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# Neither .NET nor the HTML engine: Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$DESK_TMP/wineboot.log" 2>&1 || desk_abort "Wine makes its prefix" \
    "$(tail -n 5 "$DESK_TMP/wineboot.log")"
stop_wine() { wineserver -k >/dev/null 2>&1; }
DESK_APP_ENV=(WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES")

folder=$DESK_TMP/unpacked
mkdir -p "$folder" && (cd "$folder" && unzip -q "$zip") || desk_abort "the zip unpacks"
program=$(find "$folder" -name quendra.exe | head -n 1)
[ -n "$program" ] || desk_abort "the zip holds quendra.exe"

# Wine's windows carry the process id of the Windows program, not of wine; they are found by
# name.
window_named() {
    found=$(xdotool search --all --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}
windows_named() { xdotool search --all --onlyvisible --name "$1" 2>/dev/null | wc -l; }
mapped() { [ "$(desk_map_state "$1")" = IsViewable ]; }
unmapped() { [ "$(desk_map_state "$1")" != IsViewable ]; }

# --- the calendar window -----------------------------------------------------------------------

desk_launch_program wine "$program"
pid=$DESK_APP_PID
desk_wait_for "$DESK_TIMEOUT" window_named "$title_pattern" ||
    desk_abort "the calendar window shows" "$(tail -n 20 "$DESK_APP_LOG")"
win=$found
desk_wait_drawn "$win" || desk_note "the window was not drawn"
desk_check_eq "window at $left,$top, ${width}x$height, without a frame" \
    "$left,$top ${width}x$height" "$(desk_geometry "$win")"

shot=$(desk_screenshot calendar)
strip=$(desk_column "$shot" $((left + 60)) "$top" "$strip_rows")
mapfile -t rows <<<"$strip"
desk_check_near "header's top row: red under the light bevel" "${rows[0]:-}" \
    "$(desk_over FFFFFF 180 "$red")" 2
desk_check_near "header's bottom row: money green under the dark bevel" \
    "${rows[strip_rows - 1]:-}" "$(desk_over 000000 160 "$money_green")" 2

# --- hide, the tray icon, a second start -------------------------------------------------------

desk_click "$hide_x" "$button_y"
desk_park_pointer
desk_check "the left header button hides the window" desk_wait_for 5 unmapped "$win"

# Without a tray on the X server, Wine shows the notification area in a window of its own.
if desk_wait_for "$DESK_TIMEOUT" window_named '^Wine System Tray$'; then
    desk_pass "the tray icon is in Wine's notification area"
    tray=$found
    read -r tray_xy _ <<<"$(desk_geometry "$tray")"
    # The first icon's slot is at the area's left edge, as tall as the area.
    tray_height=$(xwininfo -id "$tray" | awk -F: '/^ *Height/ { print $2 + 0 }')
    desk_click $((${tray_xy%,*} + tray_height / 2)) $((${tray_xy#*,} + tray_height / 2))
    desk_park_pointer
    desk_check "a left click on the tray icon brings the window back" desk_wait_for 5 mapped "$win"
else
    desk_fail "the tray icon is in Wine's notification area"
fi

desk_click "$hide_x" "$button_y"
desk_park_pointer
desk_wait_for 5 unmapped "$win" || desk_fail "the window hides again"
desk_launch_program wine "$program"
second=$DESK_APP_PID
desk_wait_exit "$second" "$DESK_TIMEOUT"
desk_check_eq "a second start ends with exit code 0" 0 "$?"
desk_check "a second start brings the window back" desk_wait_for 5 mapped "$win"
desk_check_eq "a second start opens no second window" 1 "$(windows_named "$title_pattern")"

desk_click "$exit_x" "$button_y"
desk_wait_exit "$pid" "$DESK_TIMEOUT"
desk_check_eq "the right header button ends the program with exit code 0" 0 "$?"

# --- the dialog's files and the error report ---------------------------------------------------

cp "$all_forms" "$(dirname "$program")/"
users=$prefix/drive_c/users
dialog_size=402x97 ok_x=$((144 + 115 / 2)) ok_y=$((64 + 12))
# The dialog's client area within its window, whose frame and caption Wine draws.
click_ok() {
    local geometry frame_w frame_h border caption
    geometry=$(desk_geometry "$1")
    read -r frame_w frame_h <<<"$(tr 'x' ' ' <<<"${geometry#* }")"
    border=$(((frame_w - ${dialog_size%x*}) / 2))
    caption=$((frame_h - ${dialog_size#*x} - border))
    read -r x y <<<"$(tr ',' ' ' <<<"${geometry% *}")"
    desk_click $((x + border + ok_x)) $((y + caption + ok_y))
    desk_park_pointer
}
files_written() { [ -f "$users/qndf3.dat" ]; }
dialog_pattern='^Вкажіть ваше розрішення$'

desk_launch_program wine "$(dirname "$program")/$(basename "$all_forms")"
forms=$DESK_APP_PID
if desk_wait_for "$DESK_TIMEOUT" window_named "$dialog_pattern"; then
    dialog=$found
    desk_wait_drawn "$dialog" || desk_note "the dialog was not drawn"
    click_ok "$dialog"
    if desk_wait_for 5 files_written; then
        desk_check_eq "OK writes 0, 0 and 123 into C:/users/, nothing more" "0|0|123" \
            "$(cat "$users/qndsh.dat")|$(cat "$users/qndv.dat")|$(cat "$users/qndf3.dat")"
    else
        desk_fail "OK writes the three files into C:/users/" "found: $(ls -A "$users")"
    fi
    # A folder where the width file goes: it cannot be made, and the report says so.
    rm -f "$users/qndsh.dat" "$users/qndv.dat" "$users/qndf3.dat"
    mkdir "$users/qndsh.dat"
    click_ok "$dialog"
    if desk_wait_for 10 window_named '^Zorvane Quendra 2$'; then
        report=$found
        desk_wait_drawn "$report" || desk_note "the report was not drawn"
        # Qt's message box copies its title, text and buttons with Ctrl+C; Wine hands the copy
        # to the X clipboard. With no window manager, Wine itself gives the box the keyboard.
        xdotool key --clearmodifiers ctrl+c
        copied() { xclip -o -selection clipboard 2>/dev/null | grep -q 'Press Cancel'; }
        desk_wait_for 5 copied
        text=$(xclip -o -selection clipboard 2>/dev/null | sed -n '4p' | od -An -c | tr -s ' ')
        expected=$(printf '%s\r\r%s\r%s\n' 'Unable to create file "C:/users/qndsh.dat".' \
            'Press OK to ignore and risk data corruption.' 'Press Cancel to kill the program.' |
            od -An -c | tr -s ' ')
        desk_check_eq "an error that escapes a handler shows the report's text" "$expected" "$text"
        xdotool key --clearmodifiers Escape
        desk_wait_exit "$forms" "$DESK_TIMEOUT"
        desk_check_eq "closing the report ends the program with exit code 0" 0 "$?"
    else
        desk_fail "a file that cannot be made shows the error report"
    fi
else
    desk_fail "the dialog shows"
fi

stop_wine
desk_finish
