#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop harness's own clean-up after a test shell killed outright (SIGKILL, as a harness
# that gives up sends): its watchdog stops the processes the shell started, and leaves alone a
# process that has since taken over the number of one of them that had ended.
# Needs root, to hand a chosen process number to a new process (/proc/sys/kernel/ns_last_pid).
# Usage: test_harness.sh
# The small predicates below are called through desk_wait_for, which shellcheck cannot see.
# shellcheck disable=SC2317
set -u -o pipefail

# shellcheck source-path=SCRIPTDIR source=desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The test shell: starts a long sleep and a short one through the harness, waits for the short
# one, and says which is which.
cat >"$DESK_TMP/shell.sh" <<'SHELL'
source "$1/desktop.sh"
sleep 300 &
desk__track $!
long=$!
sleep 0.01 &
desk__track $!
short=$!
wait "$short"
printf '%s %s\n' "$long" "$short" >"$2.new" && mv "$2.new" "$2"
wait "$long"
SHELL
bash "$DESK_TMP/shell.sh" "$here" "$DESK_TMP/started" &
shell=$!
desk__track "$shell"
started() { [ -s "$DESK_TMP/started" ]; }
desk_wait_for "$DESK_TIMEOUT" started || desk_abort "the test shell starts its processes"
read -r long short <"$DESK_TMP/started"

# Another process takes the number of the short sleep, which has ended.
stranger=
for _ in $(seq 50); do
    printf '%s\n' $((short - 1)) >/proc/sys/kernel/ns_last_pid 2>/dev/null || break
    sleep 300 &
    desk__track $!
    DESK_PIDS+=("$!")
    [ "$!" = "$short" ] && stranger=$! && break
    desk_stop_program $!
done
[ -n "$stranger" ] || desk_abort "a new process takes over the number $short" \
    "/proc/sys/kernel/ns_last_pid cannot be written, or other processes took the number first"

kill -KILL "$shell"
wait "$shell" 2>/dev/null
long_gone() { ! kill -0 "$long" 2>/dev/null; }
desk_check "the watchdog stops what the killed shell started" desk_wait_for 5 long_gone
desk_check_holds "it leaves alone the process that took over the number of one that ended" \
    desk_running "$stranger"

desk_finish
