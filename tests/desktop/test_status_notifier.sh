#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notification-area icon on a StatusNotifierItem host over D-Bus (status-notifier-watcher and
# gtk-sni-tray-standalone): it is registered with the watcher, the item's Activate and a click on
# the host's icon bring the hidden window back, and when the watcher restarts the program
# registers again: the restarted watcher lists it, and so a host started later shows it too; a
# watcher that serves only a while after taking its name is asked until it answers, then left in
# peace. The icon's pixels, read over the bus as hosts read them, are the same on every read and
# are the drawings made for their sizes.
# Usage: dbus-run-session -- test_status_notifier.sh PATH/TO/quendra
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program to test is the first argument" "got: '$program'"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'
left=1486 top=832
watcher=org.kde.StatusNotifierWatcher

watcher_get() {
    gdbus call --session --dest "$watcher" --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get "$watcher" "$1" 2>/dev/null
}
# The bus names the watcher lists as items, one a line.
items() { watcher_get RegisteredStatusNotifierItems | grep -o "[:a-zA-Z0-9._-]*[.][0-9a-zA-Z_-]*'" | tr -d "'"; }
host_registered() { [[ $(watcher_get IsStatusNotifierHostRegistered) == *true* ]]; }
# The program's item: a listed name owned by the program's process. Sets item.
# Whether the program's process owns the bus name.
owned_by_program() {
    [ "$(gdbus call --session --dest org.freedesktop.DBus --object-path / \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')" = "$pid" ]
}
item=
find_item() {
    local name
    item=
    for name in $(items); do
        owned_by_program "$name" && item=$name && return 0
    done
    return 1
}
activate_item() {
    gdbus call --session --dest "$1" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
}

start_watcher() {
    status-notifier-watcher >>"$DESK_TMP/watcher.log" 2>&1 &
    watcher_pid=$!
    desk__track "$watcher_pid"
    DESK_PIDS+=("$watcher_pid")
    desk_wait_for "$DESK_START_TIMEOUT" watcher_get IsStatusNotifierHostRegistered >/dev/null
}

# A bar at the bottom of the screen with the icons at its end.
start_host() {
    gtk-sni-tray-standalone --bottom --end >>"$DESK_TMP/host.log" 2>&1 &
    host_pid=$!
    desk__track "$host_pid"
    DESK_PIDS+=("$host_pid")
    desk_wait_for "$DESK_START_TIMEOUT" host_registered && desk_wait_for "$DESK_START_TIMEOUT" find_host_bar
}

# The host's bar and the place of its one icon, at the bar's end.
host_bar=
find_host_bar() {
    host_bar=$(xdotool search --all --onlyvisible --pid "$host_pid" 2>/dev/null | head -n 1)
    [ -n "$host_bar" ]
}
click_host_icon() {
    local g at size
    g=$(desk_geometry "$host_bar")
    at=${g% *} size=${g#* }
    desk_park_pointer
    desk_click $((${at%,*} + ${size%x*} - ${size#*x} / 2)) $((${at#*,} + ${size#*x} / 2))
}

mapped() { [ "$(desk_map_state "$win")" = IsViewable ]; }
unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
# Each click starts away from the last one: a pointer that is already there never reports a move.
hide_window() {
    desk_park_pointer
    desk_click $((left + 133 + 12)) $((top + 12))
    desk_wait_for 3 unmapped || desk_fail "$1: the hide button hides the window"
}
# check_brought_back WHAT COMMAND...: hides the window, runs the command, expects it back.
check_brought_back() {
    local what=$1
    shift
    hide_window "$what"
    "$@"
    if desk_wait_for 3 mapped; then
        desk_check_eq "$what brings the hidden window back at its place" "$left,$top" \
            "$(desk_position "$win")"
    else
        desk_fail "$what brings the hidden window back at its place" "map state: $(desk_map_state "$win")"
    fi
}

# Each call to register an item that crosses the bus, from here on.
dbus-monitor --session "type='method_call',interface='$watcher',member='RegisterStatusNotifierItem'" \
    >"$DESK_TMP/registrations.log" 2>&1 &
desk__track $!
DESK_PIDS+=($!)
registrations() { grep -c 'member=RegisterStatusNotifierItem' "$DESK_TMP/registrations.log"; }
registered_again() { [ "$(registrations)" -gt "$1" ]; }

desk_start_desktop || desk_abort "the desktop starts (Xvfb, openbox)"
start_watcher || desk_abort "status-notifier-watcher starts"
start_host || desk_abort "the host starts"

DESK_APP_ENV=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
win=$DESK_APP_WIN
pid=$DESK_APP_PID

if desk_wait_for 5 find_item; then
    desk_pass "the icon is registered with the watcher ($item)"
else
    desk_abort "the icon is registered with the watcher" "items: $(items | tr '\n' ' ')"
fi
item_get() {
    gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1" 2>&1
}
desk_check_eq "the item offers no menu" "(<objectpath '/NO_DBUSMENU'>,)" "$(item_get Menu)"
desk_check_eq "the item has no tooltip" "(<('', @a(iiay) [], '', '')>,)" "$(item_get ToolTip)"

# The icon's pixels as hosts read them: the same on every read, and where a drawing was made for
# the size, that drawing, transparent where it is.
pixmaps=$DESK_TMP/pixmaps
mkdir -p "$pixmaps"
read_images=$(/usr/bin/python3 "$DESK_DIR/sni_pixmaps.py" "$item" "$pixmaps") ||
    desk_fail "the item's IconPixmap can be read"
changed=$(awk '$2 != "same" { print $1 }' <<<"$read_images" | tr '\n' ' ')
desk_check_eq "IconPixmap is the same on a second read ($(awk '{ print $1 }' <<<"$read_images" |
    tr '\n' ' '))" "" "$changed"
compared=0
# SIDE:DRAWING:SHOWN: the drawing shown SHOWN pixels wide and centred, its margin cut off where
# the side is smaller.
for drawing in 16:tray-16:16 20:tray-20:20 22:tray:24 24:tray:24 32:tray-32:32 48:tray:48 \
    64:tray-32:64; do
    IFS=: read -r side name shown <<<"$drawing"
    [ -f "$pixmaps/${side}x$side.rgba" ] || continue
    compared=$((compared + 1))
    rsvg-convert -w "$shown" -h "$shown" -b none "$DESK_DIR/../../resources/$name.svg" |
        convert - -gravity center -crop "${side}x$side+0+0" +repage "$pixmaps/$side-drawn.png"
    differing=$(compare -metric AE -fuzz 2% "$pixmaps/$side-drawn.png" \
        -size "${side}x$side" -depth 8 "rgba:$pixmaps/${side}x$side.rgba" null: 2>&1)
    desk_check_eq "IconPixmap at $side px is the drawing made for it" 0 "$differing"
done
[ "$compared" -gt 0 ] || desk_fail "IconPixmap holds a size a drawing was made for" \
    "sizes: $read_images"

check_brought_back "the item's Activate" activate_item "$item"
check_brought_back "a left click on the host's icon" click_host_icon
desk_screenshot status-notifier >/dev/null

# --- the watcher restarts ----------------------------------------------------------------------

before=$(registrations)
desk__stop_pid "$watcher_pid"
start_watcher || desk_abort "status-notifier-watcher starts again"
desk_check "the program registers its icon again with the new watcher" \
    desk_wait_for 5 registered_again "$before"
if desk_wait_for 10 find_item; then
    desk_pass "the restarted watcher lists the icon ($item)"
else
    desk_fail "the restarted watcher lists the icon" "items: $(items | tr '\n' ' ')"
fi
check_brought_back "after the restart, the item's Activate" activate_item "$item"
check_brought_back "after the restart, a left click on the host's icon" click_host_icon

# --- the watcher and the host restart, as when a panel restarts --------------------------------

desk__stop_pid "$host_pid"
desk__stop_pid "$watcher_pid"
start_watcher || desk_abort "status-notifier-watcher starts a third time"
start_host || desk_abort "the host starts again"
if desk_wait_for 10 find_item; then
    desk_pass "a watcher and host started anew list the icon ($item)"
else
    desk_fail "a watcher and host started anew list the icon" "items: $(items | tr '\n' ' ')"
fi
check_brought_back "in the new host, a left click on the icon" click_host_icon

# --- a watcher that takes its name a while before it serves -----------------------------------

# Qt's own registration comes as the name appears and is turned away; the program asks until the
# watcher answers, registers, and then asks nothing more.
desk__stop_pid "$host_pid"
desk__stop_pid "$watcher_pid"
late_log=$DESK_TMP/late-watcher.log
: >"$late_log"
/usr/bin/python3 "$DESK_DIR/late_watcher.py" 1000 "$late_log" >>"$DESK_TMP/watcher.log" 2>&1 &
watcher_pid=$!
desk__track "$watcher_pid"
DESK_PIDS+=("$watcher_pid")
registered_with_late_watcher() {
    local service
    while read -r service; do
        owned_by_program "$service" && return 0
    done < <(awk '$1 == "register" { print $3 }' "$late_log")
    return 1
}
# The property reads the program has made of the watcher so far.
program_reads() {
    local sender count=0
    while read -r sender; do
        owned_by_program "$sender" &&
            count=$((count + $(awk -v s="$sender" '$1 == "get" && $2 == s' "$late_log" | wc -l)))
    done < <(awk '$1 == "get" { print $2 }' "$late_log" | sort -u)
    echo "$count"
}
reads_stay() { [ "$(program_reads)" = "$1" ]; }
if desk_wait_for 10 registered_with_late_watcher; then
    desk_pass "the icon is registered with a watcher that serves late"
    reads=$(program_reads)
    desk_check "then the program asks that watcher nothing more ($reads reads)" \
        desk_holds "$DESK_HOLD" reads_stay "$reads"
else
    desk_fail "the icon is registered with a watcher that serves late" "$(cat "$late_log")"
fi

# --- exit --------------------------------------------------------------------------------------

desk_click $((left + 160 + 12)) $((top + 12))
desk_wait_exit "$pid" 10
desk_check_eq "the exit button ends the program with status 0" 0 "$?"
item_gone() {
    ! gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Id >/dev/null 2>&1
}
desk_check "the item leaves the bus with the program" desk_wait_for 3 item_gone

desk_finish
