#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification-area icon in a desktop's own panel, which takes it as a StatusNotifierItem since
# the panel runs the watcher itself: Xfce's (xfce4-panel under xfwm4), LXQt's (lxqt-panel) or
# MATE's (mate-panel, its stock two panels), the last two under openbox, or GNOME Shell's top bar
# with the AppIndicator extension. Registered, shown in the panel, and a left click on it brings
# the hidden window back to its place.
# Usage: test_panels.sh PATH/TO/quendra xfce4-panel|lxqt-panel|mate-panel|gnome-shell
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
panel_program=${2:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832
# The tray picture's title bar, as any host that scales it still shows it.
bar_blue=1C5FB8

desk_start_x || desk_abort "the X server starts"
# Each panel's settings, in a home of the test's own; the stock ones would ask what panel to make
# (Xfce) or bring up no notification area (LXQt).
home=$DESK_TMP/wm-home
case $panel_program in
xfce4-panel)
    # They live behind xfconf, on the session bus that xfwm4 starts.
    mkdir -p "$home/.config/xfce4/xfconf/xfce-perchannel-xml"
    cp "$DESK_DIR/xfce4-panel/xfce4-panel.xml" "$home/.config/xfce4/xfconf/xfce-perchannel-xml/"
    desk_start_xfwm4 || desk_abort "the desktop starts (Xvfb, xfwm4)"
    panel_class=Xfce4-panel
    ;;
lxqt-panel)
    mkdir -p "$home/.config/lxqt"
    cp "$DESK_DIR/lxqt-panel/panel.conf" "$home/.config/lxqt/"
    desk_start_wm_session_bus "$panel_program" && desk_start_wm ||
        desk_abort "the desktop starts (Xvfb, openbox)"
    panel_class=lxqt-panel
    ;;
mate-panel)
    # Its settings are dconf's, its notification area a program of its own, both reached over
    # the session bus.
    desk_start_wm_session_bus "$panel_program" && desk_start_wm ||
        desk_abort "the desktop starts (Xvfb, openbox)"
    panel_class=Mate-panel
    ;;
gnome-shell)
    # The shell is window manager and panel at once; its top bar is drawn by its compositor, with
    # no window of its own.
    desk_start_gnome_shell || desk_abort "the desktop starts (Xvfb, gnome-shell)"
    ;;
*) desk_abort "the panel is the second argument: xfce4-panel, lxqt-panel, mate-panel or" \
    "gnome-shell; got: '$panel_program'" ;;
esac
panel=
if [ "$panel_program" = gnome-shell ]; then
    panel_window() { true; }
else
    HOME=$home XDG_CONFIG_HOME=$home/.config "$panel_program" >"$DESK_TMP/panel.log" 2>&1 &
    panel_pid=$!
    desk__track "$panel_pid"
    DESK_PIDS+=("$panel_pid")
    panel_window() { panel=$(desk__visible_window "$panel_pid" "$panel_class") && [ -n "$panel" ]; }
fi
watcher_get() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path \
        /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
watcher_up() { watcher_get IsStatusNotifierHostRegistered | grep -q true; }
desk_wait_for "$DESK_START_TIMEOUT" panel_window && desk_wait_for "$DESK_START_TIMEOUT" watcher_up || {
    desk__show_log "$DESK_TMP/panel.log"
    desk_abort "$panel_program shows with its notification area"
}

DESK_APP_ENV=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
registered() { [[ $(watcher_get RegisteredStatusNotifierItems) == *StatusNotifierItem* ]]; }
# The panel's own work, as its start is: on busy cores a shell with a software renderer takes
# many times what it takes idle (6 to 25 s, seen with a build beside it).
desk_check "the icon is registered with the panel's watcher" \
    desk_wait_for "$DESK_START_TIMEOUT" registered

# The first pixel of the picture's title bar in GNOME Shell's top bar, as "X Y".
top_bar_icon() {
    local shot
    shot=$(desk_screenshot panel) &&
        convert "$shot" -crop "${DESK_SCREEN%%x*}x32+0+0" +repage -depth 8 txt:- 2>/dev/null |
        awk -F '[,: ]+' '/#/ { for (i = 1; i <= NF; i++) if ($i ~ /^#/) print $1, $2, $i }' |
            while read -r x y colour; do
                desk_near "${colour#\#}" "$bar_blue" 24 && echo "$x $y" && break
            done
}

# Where the icon shows: MATE's notification area is a window of its own; GNOME Shell's is a part
# of its top bar, found by the picture; the others' is their panel's first plugin, at its left
# end. Sets icon_x, icon_y and icon_area.
find_icon_area() {
    local area at size
    if [ "$panel_program" = gnome-shell ]; then
        read -r icon_x icon_y <<<"$(top_bar_icon)"
        [ -n "$icon_x" ] || return 1
        icon_area="16x16+$icon_x+$icon_y"
        return 0
    fi
    if [ "$panel_program" = mate-panel ]; then
        area=$(xdotool search --onlyvisible --classname '^notification-area-applet$' \
            2>/dev/null | head -n 1)
        [ -n "$area" ] || return 1
    else
        area=$panel
    fi
    read -r at size <<<"$(desk_geometry "$area")"
    icon_x=${at%,*} icon_y=${at#*,}
    icon_area="${size#*x}x${size#*x}+$icon_x+$icon_y"
    icon_x=$((icon_x + ${size#*x} / 2)) icon_y=$((icon_y + ${size#*x} / 2))
}
shows_icon() {
    local shot
    shot=$(desk_screenshot panel) &&
        convert "$shot" -crop "$icon_area" +repage -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | while read -r colour; do
            desk_near "${colour#\#}" "$bar_blue" 24 && echo found && break
        done | grep -q found
}
shows_icon_in_its_area() { find_icon_area && shows_icon; }
desk_check "the panel shows the icon" desk_wait_for "$DESK_START_TIMEOUT" shows_icon_in_its_area

unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
desk_click $((left + 133 + 12)) $((top + 12))
desk_wait_for 3 unmapped || desk_fail "the hide button hides the window"
desk_park_pointer
desk_click "$icon_x" "$icon_y"
if desk_wait_for 3 mapped; then
    desk_check_eq "a left click on the panel's icon brings the window back at its place" \
        "$left,$top" "$(desk_position "$win")"
else
    desk_fail "a left click on the panel's icon brings the window back"
fi

desk_finish
