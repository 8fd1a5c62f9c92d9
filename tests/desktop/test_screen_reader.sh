#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears: Orca, with speech-dispatcher writing each message into a file instead
# of sounding it, follows the calendar as its selection moves. The calendar gets the keyboard
# through at-spi, as a screen reader user gives it; then Page Down and Right must each be
# followed by the new date, weekday, day, month and year, read from the day cell that took the
# focus, with no doubled stop after the Ukrainian year's abbreviation.
# Usage: dbus-run-session -- test_screen_reader.sh PATH/TO/quendra
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
[ -x "$program" ] || desk_abort "the program is the argument" "got: '$program'"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"

# Orca starts slowly on a busy machine, and speaks once the event has gone through two buses.
speech_timeout=$((DESK_TIMEOUT * 3))
spoken=$DESK_TMP/spoken.txt
: >"$spoken"

# spoken_since LINE TEXT: TEXT was said after the first LINE lines of speech.
spoken_since() { tail -n "+$(($1 + 1))" "$spoken" | grep -qF -- "$2"; }
said() { wc -l <"$spoken"; }

desk_start_desktop || desk_abort "the desktop starts (Xvfb, openbox)"
desk_start_accessibility || desk_abort "the accessibility bus starts"

speechd=$DESK_TMP/speechd
mkdir -p "$speechd/modules"
cp "$DESK_DIR/screen-reader/speechd.conf" "$speechd/"
sed "s|@SPOKEN@|$spoken|" "$DESK_DIR/screen-reader/written.conf" >"$speechd/modules/written.conf"
speech-dispatcher --run-single --config-dir "$speechd" --communication-method unix_socket \
    --socket-path "$speechd/socket" --timeout 0 --log-dir "$speechd" >"$speechd/out.log" 2>&1 &
desk__track $!
DESK_PIDS+=($!)
socket_there() { [ -S "$speechd/socket" ]; }
desk_wait_for "$DESK_TIMEOUT" socket_there || desk_abort "speech-dispatcher starts"

mkdir -p "$DESK_TMP/orca-home"
HOME=$DESK_TMP/orca-home XDG_CONFIG_HOME=$DESK_TMP/orca-home/.config \
    XDG_DATA_HOME=$DESK_TMP/orca-home/.local/share SPEECHD_ADDRESS=unix_socket:$speechd/socket \
    LANG=C.UTF-8 orca --user-prefs="$DESK_TMP/orca-prefs" >"$DESK_TMP/orca.log" 2>&1 &
desk__track $!
DESK_PIDS+=($!)
orca_speaks() { [ -s "$spoken" ]; }
desk_wait_for "$speech_timeout" orca_speaks ||
    desk_abort "Orca speaks through speech-dispatcher" "$(cat "$DESK_TMP/orca.log")"
desk_pass "Orca speaks through speech-dispatcher"

# Ukrainian dates end with "р." (рік), the stop that used to be doubled.
DESK_APP_ENV+=(LANG=uk_UA.UTF-8)
desk_start_program '^Quendra ' "$program" || desk_abort "the calendar window shows"
pid=$DESK_APP_PID
on_bus() {
    local tree
    tree=$(desk_atspi tree "$pid" 2>/dev/null) && grep -q $'\ttable\t' <<<"$tree"
}
desk_wait_for "$DESK_TIMEOUT" on_bus ||
    desk_abort "the month is a table on the accessibility bus" "$(desk_atspi tree "$pid" 2>&1)"

# check_heard WHAT TEXT: TEXT is said after the mark set before the move.
check_heard() {
    if desk_wait_for "$speech_timeout" spoken_since "$mark" "$2"; then
        desk_pass "$1"
    else
        desk_fail "$1" "expected: $2" "spoken since:" "$(tail -n "+$((mark + 1))" "$spoken")"
    fi
}

mark=$(said)
desk_atspi focus "$pid" "січень 2011" ||
    desk_fail "the month takes the focus through at-spi"
check_heard "focused through at-spi: the selected day is said" "субота, 1 січня 2011 р."

mark=$(said)
xdotool key Next
check_heard "Page Down: the new date is said" "вівторок, 1 лютого 2011 р."

mark=$(said)
xdotool key Right
check_heard "Right: the new date is said" "середа, 2 лютого 2011 р."

if grep -qF "р.." "$spoken"; then
    desk_fail "no doubled stop after \"р.\"" "spoken:" "$(cat "$spoken")"
else
    desk_pass "no doubled stop after \"р.\""
fi
desk_note "spoken:"
sed 's/^/#   /' "$spoken"
desk_stop_program "$pid"
desk_finish
