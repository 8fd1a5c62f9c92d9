#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds through at-spi, the desktop's accessibility bus, on a real X server:
# the calendar window's header buttons and month, the About window's labels and the dialog's
# spin fields; and that a button pressed through at-spi does what a click does.
# Usage: dbus-run-session -- test_accessibility.sh PATH/TO/quendra PATH/TO/show_all_forms
# The predicates below are called through desk_wait_for.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

program=${1:-}
all_forms=${2:-}
[ -x "$program" ] && [ -x "$all_forms" ] ||
    desk_abort "the program and show_all_forms are the arguments" "got: '$program' '$all_forms'"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_abort "runs under dbus-run-session"

reader() { desk_atspi "$@"; }
title_pattern='^Quendra [|] 2[.]0[.]1[.]4R$'

tree=
read_tree() { tree=$(reader tree "$1" 2>/dev/null); }
# on_bus PID: the program's tree is there and holds a window.
on_bus() { read_tree "$1" && grep -q $'^1\t' <<<"$tree"; }
# has_object ROLE NAME [any-action]: an object of the last tree read, with that role and name
# and, when asked, at least one action.
has_object() {
    awk -F'\t' -v role="$1" -v name="$2" -v action="${3:-}" '
        $2 == role && $3 == name && (action == "" || $4 != "") { found = 1 }
        END { exit !found }' <<<"$tree"
}
# check_object WHAT ROLE NAME [ACTION]
check_object() {
    local what=$1
    shift
    if has_object "$@"; then desk_pass "$what"; else desk_fail "$what" "tree:" "$tree"; fi
}
# The names in the tree that mention a year: the month on show, the selected date, today.
dated_names() { awk -F'\t' '$3 ~ /(19|20)[0-9][0-9]/ { print $3 }' <<<"$tree" | sort; }

desk_start_desktop || desk_abort "the desktop starts (Xvfb, openbox)"
desk_start_accessibility || desk_abort "the accessibility bus starts"

# --- the calendar window -----------------------------------------------------------------------

desk_start_program "$title_pattern" "$program" || desk_abort "the calendar window shows"
pid=$DESK_APP_PID
win=$DESK_APP_WIN
desk_wait_for "$DESK_START_TIMEOUT" on_bus "$pid" ||
    desk_abort "the program is on the accessibility bus"
desk_pass "the program is on the accessibility bus"
check_object "the application is \"quendra\"" application quendra
check_object "its window is named by its title" filler 'Quendra | 2.0.1.4R'

# The gradient buttons and the month view: each row below names what it expects.
check_object "hide button: push button \"Сховати\" with an action" "push button" Сховати any-action
check_object "exit button: push button \"Вийти\" with an action" "push button" Вийти any-action
check_object "month view: push button \"Попередній місяць\" with an action" "push button" \
    "Попередній місяць" any-action
check_object "month view: push button \"Наступний місяць\" with an action" "push button" \
    "Наступний місяць" any-action
before=$(dated_names)
if [ -n "$before" ]; then
    desk_pass "month view: the month on show is in the tree (${before//$'\n'/; })"
else
    desk_fail "month view: the month on show is in the tree" "tree:" "$tree"
fi
if reader press "$pid" "Наступний місяць"; then
    month_changed() { read_tree "$pid" && [ "$(dated_names)" != "$before" ]; }
    if desk_wait_for 3 month_changed; then
        desk_pass "month view: pressing \"Наступний місяць\" through at-spi pages"
    else
        desk_fail "month view: pressing \"Наступний місяць\" through at-spi pages" "still: $before"
    fi
else
    desk_fail "month view: \"Наступний місяць\" can be pressed through at-spi"
fi

unmapped() { [ "$(desk_map_state "$win")" = IsUnMapped ]; }
if reader press "$pid" Сховати; then
    desk_check "hide button: pressing \"Сховати\" through at-spi hides the window" \
        desk_wait_for 3 unmapped
    desk_check "the program keeps running once hidden" desk_running "$pid"
else
    desk_fail "hide button: \"Сховати\" can be pressed through at-spi"
fi
desk_stop_program "$pid"

# --- the About window and the dialog -----------------------------------------------------------

desk_start_program '^Form2$' "$all_forms" || desk_abort "the About window shows"
pid=$DESK_APP_PID
desk_wait_for "$DESK_START_TIMEOUT" on_bus "$pid" || desk_abort "the windows are on the accessibility bus"
check_object "About window: \"LCL\" is a label" label LCL
check_object "About window: \"BGRA\" is a label" label BGRA
if awk -F'\t' '$2 == "label" && index($3, "\\n\\n2010-2011\\n\\nНова версія Quendra\\n") { f = 1 }
        END { exit !f }' <<<"$tree"; then
    desk_pass "About window: the credits are a label with their text"
else
    desk_fail "About window: the credits are a label with their text" "tree:" "$tree"
fi
check_object "dialog: its window is named by its title" filler 'Вкажіть ваше розрішення'
check_object "dialog: \"X\" is a label" label X
spin_boxes=$(awk -F'\t' '$2 == "spin button"' <<<"$tree" | wc -l)
desk_check_eq "dialog: both spin fields are spin buttons" 2 "$spin_boxes"
check_object "dialog: the OK button is a push button \"ОК\"" "push button" ОК
desk_stop_program "$pid"

desk_finish
