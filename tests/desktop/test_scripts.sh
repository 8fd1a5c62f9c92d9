#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar window under a locale of another script, on a real X server, read through at-spi:
# the heading in the locale's own year and month order and digits, and the week running the
# locale's way (Monday at the right for right-to-left scripts), as is the pair of paging arrows.
# Usage: dbus-run-session -- test_scripts.sh PATH/TO/quendra LOCALE HEADING ltr|rtl
# With QUENDRA_SCREENSHOT_OUT=FILE the window and 24 pixels around it are saved there.
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-} locale=${2:-} heading=${3:-} direction=${4:-}
[ -x "$program" ] && [ -n "$locale" ] && [ -n "$heading" ] &&
    [[ $direction == ltr || $direction == rtl ]] ||
    desk_abort "the program, a locale, the heading and ltr or rtl are the arguments"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"

desk_start_desktop || desk_abort "the desktop starts (Xvfb, openbox)"
desk_start_accessibility || desk_abort "the accessibility bus starts"
DESK_APP_ENV+=(LANG="$locale.UTF-8")
desk_start_program '^Quendra ' "$program" || desk_abort "the calendar window shows"
pid=$DESK_APP_PID
win=$DESK_APP_WIN

tree=
has_heading() {
    tree=$(desk_atspi tree "$pid" 2>/dev/null) &&
        awk -F'\t' -v name="$heading" '$2 == "table" && $3 == name { f = 1 } END { exit !f }' \
            <<<"$tree"
}
if desk_wait_for "$DESK_TIMEOUT" has_heading; then
    desk_pass "$locale: the heading reads \"$heading\""
else
    desk_fail "$locale: the heading reads \"$heading\"" "tree:" "$tree"
fi

# x NAME: the left edge of the object named NAME.
x() { desk_atspi where "$pid" "$1" | cut -d, -f1; }
# The first row's first and last day, in the order the week runs.
first=$(awk -F'\t' '$2 == "table cell" { print $3; exit }' <<<"$tree")
seventh=$(awk -F'\t' '$2 == "table cell" && ++n == 7 { print $3; exit }' <<<"$tree")
first_x=$(x "$first") seventh_x=$(x "$seventh")
previous_x=$(x "Попередній місяць") next_x=$(x "Наступний місяць")
if [ "$direction" = rtl ]; then
    desk_check "the week runs from the right ($first at $first_x, $seventh at $seventh_x)" \
        test "$first_x" -gt "$seventh_x"
    desk_check "the previous month's arrow is at the right" test "$previous_x" -gt "$next_x"
else
    desk_check "the week runs from the left ($first at $first_x, $seventh at $seventh_x)" \
        test "$first_x" -lt "$seventh_x"
    desk_check "the previous month's arrow is at the left" test "$previous_x" -lt "$next_x"
fi

if [ -n "${QUENDRA_SCREENSHOT_OUT:-}" ]; then
    read -r place size < <(desk_geometry "$win" | tr ' ' '\n' | paste -sd' ')
    shot=$(desk_screenshot window) || desk_abort "screenshot of the desktop"
    mkdir -p "$(dirname "$QUENDRA_SCREENSHOT_OUT")"
    desk_check "window picture saved to $QUENDRA_SCREENSHOT_OUT" \
        convert "$shot" -crop "$((${size%x*} + 48))x$((${size#*x} + 48))+$((${place%,*} - 24))+$((${place#*,} - 24))" \
        +repage -strip "$QUENDRA_SCREENSHOT_OUT"
fi
desk_stop_program "$pid"
desk_finish
