#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window on one of the screens people have, on its own X server with openbox and
# trayer as a panel that keeps its strip along the bottom of the primary screen: the window and
# both its buttons lie inside one screen's available area, at the place expected there and clear
# of the tray icon; the hide button hides it and a left click on the icon brings it back as the
# active window; where the screens change while it runs it follows them; the exit button ends it.
# Usage: test_screens.sh PATH_TO_QUENDRA SCREEN, SCREEN one of the names in the table below.
# With QUENDRA_SCREENSHOT_DIR=DIR the desktop is saved as DIR/SCREEN.png (and SCREEN-after.png
# once the screens have changed).
# The small predicates below are called through desk_wait_for, which shellcheck cannot see.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
screen=${2:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"

title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
panel=28
# The window and its buttons in device-independent pixels, multiplied by the scale below.
width=194 height=188 hide_x=133 exit_x=160 button=25

# Each screen: the Xvfb screen, the monitors on it, the scale, and where the window is expected
# in screen pixels: at its stored place where that lies inside one screen's available area,
# else 240 pixels from the right and 60 from the bottom of the primary screen's.
scale=1
DESK_SCREEN=${screen}x24
case $screen in
1920x1080) expected=1486,832 ;;
1366x768) expected=$((1366 - 240 - 194)),$((768 - panel - 60 - 188)) ;;
1280x720) expected=$((1280 - 240 - 194)),$((720 - panel - 60 - 188)) ;;
1024x768) expected=$((1024 - 240 - 194)),$((768 - panel - 60 - 188)) ;;
dual-1920x1080)
    # Side by side, the primary on the right; the left one holds the stored place.
    DESK_SCREEN=3840x1080x24
    DESK_MONITORS='LEFT=1920x1080+0+0 *RIGHT=1920x1080+1920+0'
    expected=1486,832
    ;;
3840x2160-scale-2)
    # 1920 x 1080 device-independent pixels; the panel's strip does not scale.
    DESK_SCREEN=3840x2160x24
    DESK_APP_ENV=(QT_SCALE_FACTOR=2)
    scale=2
    expected=$((2 * 1486)),$((2 * 832))
    ;;
*) desk_abort "a screen of the table is the second argument" "got: '$screen'" ;;
esac
desk_note "screen $screen: Xvfb $DESK_SCREEN${DESK_MONITORS:+, monitors $DESK_MONITORS}, scale $scale"

trayer_options=(--edge bottom --align right --widthtype request --height "$panel"
    --SetDockType true --SetPartialStrut true --transparent false --monitor primary)
desk_start_desktop --with-trayer "${trayer_options[@]}" ||
    desk_abort "the desktop starts (Xvfb, openbox, trayer)"
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID
desk_wait_for 5 desk_find_tray_icon || desk_abort "the tray icon docks"

# rect WIN: "X Y W H" of a window.
rect() {
    local g
    g=$(desk_geometry "$1")
    local at=${g% *} size=${g#* }
    printf '%s %s %s %s\n' "${at%,*}" "${at#*,}" "${size%x*}" "${size#*x}"
}
# inside X Y W H AX AY AW AH: the first rectangle lies wholly inside the second.
inside() { (($1 >= $5 && $2 >= $6 && $1 + $3 <= $5 + $7 && $2 + $4 <= $6 + $8)); }
# apart X Y W H BX BY BW BH: the rectangles have no pixel in common.
apart() { (($1 + $3 <= $5 || $5 + $7 <= $1 || $2 + $4 <= $6 || $6 + $8 <= $2)); }
# available_area_holding X Y W H: "X Y W H" of the first screen whose available area (the
# monitor less what the panels keep) holds the rectangle.
available_area_holding() {
    local mx my mw mh wx wy ww wh x y r b
    read -r wx wy ww wh < <(desk_work_area)
    while read -r mx my mw mh; do
        x=$((mx > wx ? mx : wx)) y=$((my > wy ? my : wy))
        r=$((mx + mw < wx + ww ? mx + mw : wx + ww)) b=$((my + mh < wy + wh ? my + mh : wy + wh))
        if inside "$@" "$x" "$y" $((r - x)) $((b - y)); then
            printf '%s %s %s %s\n' "$x" "$y" $((r - x)) $((b - y))
            return 0
        fi
    done < <(desk_monitors)
    return 1
}
placed_at() { [ "$(desk_position "$win")" = "$1" ]; }
mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
active() { [ "$(xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*')" = \
    "$(desk_hex_id "$win")" ]; }

# check_reachable WHEN: the window at its expected place, inside one screen's available area
# with both buttons, and clear of the tray icon.
check_reachable() {
    local when=$1 area x y w h ix iy iw ih
    local size=$((width * scale))x$((height * scale))
    desk_check_eq "$when: the window is at $expected, $size" "$expected $size" \
        "$(desk_geometry "$win")"
    read -r x y w h < <(rect "$win")
    if area=$(available_area_holding "$x" "$y" "$w" "$h"); then
        desk_pass "$when: the whole window lies inside one screen's available area ($area)"
        # shellcheck disable=SC2086
        if inside $((x + hide_x * scale)) "$y" $((button * scale)) $((button * scale)) $area &&
            inside $((x + exit_x * scale)) "$y" $((button * scale)) $((button * scale)) $area; then
            desk_pass "$when: both buttons lie inside it"
        else
            desk_fail "$when: both buttons lie inside it" "area $area, window $x $y $w $h"
        fi
    else
        desk_fail "$when: the whole window lies inside one screen's available area" \
            "window $x $y $w $h" "work area $(desk_work_area)" "monitors $(desk_monitors | tr '\n' ';')"
    fi
    desk_find_tray_icon
    read -r ix iy iw ih < <(rect "$DESK_TRAY_ICON")
    if apart "$x" "$y" "$w" "$h" "$ix" "$iy" "$iw" "$ih"; then
        desk_pass "$when: the window leaves the tray icon ($ix,$iy ${iw}x$ih) uncovered"
    else
        desk_fail "$when: the window leaves the tray icon uncovered" \
            "window $x $y $w $h" "icon $ix $iy $iw $ih"
    fi
}

# save_screenshot NAME: the desktop as NAME.png in QUENDRA_SCREENSHOT_DIR, when that is set.
save_screenshot() {
    [ -n "${QUENDRA_SCREENSHOT_DIR:-}" ] || return 0
    mkdir -p "$QUENDRA_SCREENSHOT_DIR" && cp "$(desk_screenshot "$1")" "$QUENDRA_SCREENSHOT_DIR/"
}

check_reachable "at start"
save_screenshot "$screen"

# --- hide, and back through the tray icon ------------------------------------------------------

read -r x y _ _ < <(rect "$win")
desk_click $((x + (hide_x + 12) * scale)) $((y + 12 * scale))
desk_check "the hide button hides the window" desk_wait_for 3 unmapped
read -r ix iy iw ih < <(rect "$DESK_TRAY_ICON")
desk_click $((ix + iw / 2)) $((iy + ih / 2))
desk_check "a left click on the tray icon shows the window" desk_wait_for 3 mapped
desk_check "it is the active window" desk_wait_for 3 active
desk_check_eq "it comes back at $expected" "$expected" "$(desk_position "$win")"

# --- the screens change while the program runs ---------------------------------------------------

case $screen in
1366x768)
    # Without the panel the available area reaches the bottom edge, and the window follows it.
    desk_stop_trayer
    without_panel=${expected%,*},$((${expected#*,} + panel))
    desk_check "without the panel the window moves to $without_panel" \
        desk_wait_for 5 placed_at "$without_panel"
    desk_start_trayer "${trayer_options[@]}" || desk_abort "trayer starts again"
    desk_wait_for 5 desk_find_tray_icon || desk_fail "the icon docks in the new panel"
    desk_check "with the panel back it returns to $expected" desk_wait_for 5 placed_at "$expected"
    check_reachable "panel back"
    ;;
dual-1920x1080)
    # The left monitor goes: the primary's available area takes the window. Where there are
    # several monitors Qt takes each one whole as available, as the desktop's work area is one
    # rectangle over all of them, and it does not look at that area again when one goes.
    xrandr --delmonitor LEFT >/dev/null 2>&1 || desk_fail "the left monitor is removed"
    expected=$((3840 - 240 - 194)),$((1080 - 60 - 188))
    desk_check "with the left monitor gone the window moves to $expected" \
        desk_wait_for 5 placed_at "$expected"
    check_reachable "left monitor gone"
    save_screenshot "$screen-after"
    ;;
esac

# --- exit --------------------------------------------------------------------------------------

read -r x y _ _ < <(rect "$win")
desk_click $((x + (exit_x + 12) * scale)) $((y + 12 * scale))
desk_wait_exit "$pid" 10
desk_check_eq "the exit button ends the program with status 0" 0 "$?"

desk_finish
