#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About window and the screen size dialog on a real desktop (openbox with trayer), shown by a
# test program since the program never shows them itself: their places and frames, the OK
# button's look, that OK writes the three files into the per-user data folder and closing the
# dialog hides it, and that the About window turns "LCL" blue under the pointer and closes on a
# click on its background but not on "LCL" or "BGRA", and on Escape or Enter; that it stays out of
# the task bar.
# Usage: test_about_and_dialog.sh PATH_TO_SHOW_ALL_FORMS
# The small predicates below are called through desk_wait_for and desk_holds, which shellcheck
# cannot see.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the test program is the first argument" "got: '$program'"

about_left=1253 about_top=793 about_size=225x184
# "LCL" and "BGRA" within the About window, and a spot of bare background.
lcl_x=96 lcl_y=136 bgra_x=96 bgra_y=152 bare_x=8 bare_y=176
dialog_left=482 dialog_top=248 dialog_size=402x97
# The OK button within the dialog's client area; its body is one pixel smaller than the button.
ok_x=144 ok_y=64 ok_width=115 body=23
button_light=D2E6EF button_dark=1175C8 border=3B71AB caption=2A4172 link_blue=0000FF
# How far the text colours may be from what each font draws: fonts differ in how much of a stroke
# covers whole pixels, so their anti-aliased text comes closer or less close to its own colour.
ink_tolerance=16
# MWM hint bits (Motif): functions, then decorations.
mwm_func_minimize=8 mwm_func_maximize=16 mwm_func_close=32
mwm_decor_title=8 mwm_decor_minimize=32 mwm_decor_maximize=64

desk_start_desktop --with-trayer || desk_abort "the desktop starts (Xvfb, openbox, trayer)"
# A home of our own, to look for the files that OK writes.
DESK_APP_HOME=$(mktemp -d "$DESK_TMP/home.XXXXXX") || desk_abort "a home folder for the program"
data_home=$DESK_APP_HOME/.local/share
desk_start_program '^Form2$' "$program" || desk_abort "the About window shows"
pid=$DESK_APP_PID
about=$DESK_APP_WIN

dialog_window() {
    dialog=$(xdotool search --all --onlyvisible --pid "$pid" \
        --name '^Вкажіть ваше розрішення$' 2>/dev/null | head -n 1)
    [ -n "$dialog" ]
}
desk_wait_for "$DESK_START_TIMEOUT" dialog_window || desk_abort "the screen size dialog shows"
desk_wait_drawn "$dialog" || desk_note "the dialog was not drawn"

# --- the About window: place, no frame, ordinary stacking ---------------------------------------

geometry=$(desk_geometry "$about")
desk_check_eq "About window at $about_left,$about_top, $about_size" \
    "$about_left,$about_top $about_size" "$geometry"
desk_check_eq "About window has no frame" "$geometry" "$(desk_geometry "$(desk_frame "$about")")"
state=$(desk_prop "$about" _NET_WM_STATE)
if [[ $state == *_NET_WM_STATE_ABOVE* ]]; then
    desk_fail "About window is not kept on top" "_NET_WM_STATE = $state"
else
    desk_pass "About window is not kept on top"
fi
desk_check_in "About window is out of the task bar (_NET_WM_STATE_SKIP_TASKBAR)" \
    _NET_WM_STATE_SKIP_TASKBAR "$state"

# --- the dialog: frame with a title and only a close box ---------------------------------------

desk_check_eq "dialog frame at $dialog_left,$dialog_top" "$dialog_left,$dialog_top" \
    "$(desk_position "$(desk_frame "$dialog")")"
client=$(desk_geometry "$dialog")
desk_check_eq "dialog client area is $dialog_size" "$dialog_size" "${client#* }"
read -r _ _ frame_top _ < <(desk_prop "$dialog" _NET_FRAME_EXTENTS | tr -d ,)
if [ "${frame_top:-0}" -gt 0 ]; then
    desk_pass "dialog has a title bar ($frame_top pixels)"
else
    desk_fail "dialog has a title bar" \
        "_NET_FRAME_EXTENTS = $(desk_prop "$dialog" _NET_FRAME_EXTENTS)"
fi
desk_check_eq "dialog is a dialog window" _NET_WM_WINDOW_TYPE_DIALOG \
    "$(desk_prop "$dialog" _NET_WM_WINDOW_TYPE | cut -d, -f1)"
# Unlike the calendar and About windows, the dialog has a place in the task bar.
dialog_state=$(desk_prop "$dialog" _NET_WM_STATE)
if [[ $dialog_state == *_NET_WM_STATE_SKIP_TASKBAR* ]]; then
    desk_fail "dialog is in the task bar" "_NET_WM_STATE = $dialog_state"
else
    desk_pass "dialog is in the task bar"
fi

# What the program asks for: a title, a close box, no minimise or maximise box.
read -r _ functions decorations _ < <(desk_prop "$dialog" _MOTIF_WM_HINTS | tr -d ,)
functions=$((${functions:-0})) decorations=$((${decorations:-0}))
if ((functions & mwm_func_close && !(functions & (mwm_func_minimize | mwm_func_maximize)) &&
    decorations & mwm_decor_title &&
    !(decorations & (mwm_decor_minimize | mwm_decor_maximize)))); then
    desk_pass "dialog asks for a title and a close box only (_MOTIF_WM_HINTS)"
else
    desk_fail "dialog asks for a title and a close box only (_MOTIF_WM_HINTS)" \
        "functions $functions, decorations $decorations"
fi
# What the window manager grants: closing, but neither resizing nor maximising. (Openbox draws a
# minimise box whatever the hints say.)
actions=$(desk_prop "$dialog" _NET_WM_ALLOWED_ACTIONS)
desk_check_in "the window manager offers to close the dialog" _NET_WM_ACTION_CLOSE "$actions"
if [[ $actions == *_NET_WM_ACTION_MAXIMIZE* || $actions == *_NET_WM_ACTION_RESIZE* ]]; then
    desk_fail "the window manager offers no resizing or maximising" "$actions"
else
    desk_pass "the window manager offers no resizing or maximising"
fi

# --- the OK button's look ----------------------------------------------------------------------

shot=$(desk_screenshot dialog) || desk_abort "screenshot of the desktop"
at=$(desk_position "$dialog")
button_left=$((${at%,*} + ok_x)) button_top=$((${at#*,} + ok_y))

# The column two pixels in from the left edge, clear of the rounded corner and the caption. The
# first band runs from the light blue on row 0 to the dark blue on row 7, where 35 % of the
# body's 23 rows ends (round(8.05) = 8 rows); the second runs back from row 7 to the light blue
# on row 22. Rows 0 and 22 are under the border.
mapfile -t rows < <(desk_column "$shot" $((button_left + 2)) "$button_top" "$body")
mapfile -t expected < <(desk_mix $button_light $button_dark 7 $(seq 1 7)
    desk_mix $button_dark $button_light $((body - 1 - 7)) $(seq 1 $((body - 2 - 7))))
off=()
for ((row = 1; row < body - 1; row++)); do
    desk_near "${rows[row]:-}" "${expected[row - 1]:-}" 2 ||
        off+=("row $row: #${rows[row]:-none}, expected #${expected[row - 1]:-none}")
done
if [ ${#off[@]} -eq 0 ]; then
    desk_pass "OK button body: light blue to #$button_dark at 35 % and back"
else
    desk_fail "OK button body: light blue to #$button_dark at 35 % and back" "${off[@]}"
fi
desk_check_near "OK button border, middle of its top edge, is #$border" \
    "$(desk_pixel "$shot" $((button_left + ok_width / 2)) "$button_top")" $border 0
desk_check_near "OK button caption is drawn in #$caption" \
    "$(desk_ink "$shot" "40x${body}+$((button_left + ok_width / 2 - 20))+$button_top")" \
    "$caption" "$ink_tolerance"

# --- OK writes the files; the close box hides the dialog ----------------------------------------

folder=$data_home/quendra
files_written() { [ -f "$folder/qndf3.dat" ]; }
desk_click $((button_left + ok_width / 2)) $((button_top + 12))
desk_park_pointer
if desk_wait_for 5 files_written; then
    desk_check_eq "OK writes 0, 0 and 123 into the per-user data folder" "0|0|123" \
        "$(cat "$folder/qndsh.dat")|$(cat "$folder/qndv.dat")|$(cat "$folder/qndf3.dat")"
else
    desk_fail "OK writes the three files into $folder" "found: $(ls -A "$data_home" 2>&1)"
fi
rm -rf "$folder"

# Alt+F4 makes openbox send the request its close box sends. Closing hides the window; Qt also
# lets go of its X window, which then is gone rather than unmapped.
not_viewable() { [ "$(desk_map_state "$1")" != IsViewable ]; }
xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+F4
if desk_wait_for 5 not_viewable "$dialog"; then
    desk_pass "the close box hides the dialog"
else
    desk_fail "the close box hides the dialog" "map state: $(desk_map_state "$dialog")"
fi
desk_check "closing the dialog writes nothing" test ! -e "$folder"

# --- the About window: "LCL" turns blue for good; clicks -----------------------------------------

lcl_ink() {
    desk_ink "$(desk_screenshot about)" 20x14+$((about_left + lcl_x))+$((about_top + lcl_y))
}
lcl_blue() { desk_near "$(lcl_ink)" "$link_blue" "$ink_tolerance"; }
ink=$(lcl_ink)
if lcl_blue; then
    desk_fail "\"LCL\" is not blue at first" "drawn in #$ink"
else
    desk_pass "\"LCL\" is not blue at first (#$ink)"
fi
xdotool mousemove --sync $((about_left + lcl_x + 8)) $((about_top + lcl_y + 7))
desk_check "\"LCL\" turns blue under the pointer" desk_wait_for 3 lcl_blue
desk_park_pointer

# Both clicks first, then one watch for what neither may change.
about_viewable() { [ "$(desk_map_state "$about")" = IsViewable ]; }
desk_click $((about_left + lcl_x + 8)) $((about_top + lcl_y + 7))
desk_click $((about_left + bgra_x + 12)) $((about_top + bgra_y + 7))
desk_park_pointer
desk_check_holds "\"LCL\" stays blue once the pointer has left" lcl_blue -- \
    "clicks on \"LCL\" and \"BGRA\" leave the About window open" about_viewable
desk_click $((about_left + bare_x)) $((about_top + bare_y))
desk_check "a click on the background closes the About window" desk_wait_for 3 not_viewable "$about"
desk_check_holds "the program keeps running" desk_running "$pid"
desk_stop_program "$pid"

# Escape and Enter close it as a click does, once it has the keyboard (a click on "LCL" gives it).
for key in Escape Return; do
    desk_start_program '^Form2$' "$program" || desk_abort "the About window shows again"
    pid=$DESK_APP_PID
    about=$DESK_APP_WIN
    desk_click $((about_left + lcl_x + 8)) $((about_top + lcl_y + 7))
    desk_park_pointer
    xdotool key --window "$about" "$key"
    desk_check "$key closes the About window" desk_wait_for 3 not_viewable "$about"
    desk_stop_program "$pid"
done

desk_finish
