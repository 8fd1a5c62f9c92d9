# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the desktop tests. Gives each test its own X server (Xvfb) with openbox, trayer on
# demand, the program under test in a clean environment, waits that always end, checks that
# print "ok - ..." / "not ok - ..." and a closing "N passed, M failed" line. Whatever happens,
# everything started here is stopped and the temporary files are removed on exit.
#
# A test script does:
#   source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
#   desk_start_desktop --with-trayer || desk_abort "no desktop"
#   desk_start_program '^Window title$' "$1" || desk_abort "no window"
#   desk_check_eq "what" "$expected" "$(...)"
#   desk_finish
# DESK_TIMEOUT sets the longest wait in seconds for a reaction (10); DESK_START_TIMEOUT for a
# program to start (60); DESK_HOLD how long a negative check watches
# for a change (2); DESK_SCREEN the Xvfb screen (1920x1080x24); DESK_MONITORS monitors laid over
# it; DESK_KEEP_FILES=1 keeps the temporary folder with the logs and screenshots.

# Seconds any single wait for a reaction may take unless the caller says otherwise.
DESK_TIMEOUT=${DESK_TIMEOUT:-10}
# Seconds a program may take to start: an X server, a window manager, a panel, a bus, the program
# under test. A desktop's start is mostly CPU work, and on a machine whose cores are all busy it
# takes several times what it takes idle; a wait that is met ends at once.
DESK_START_TIMEOUT=${DESK_START_TIMEOUT:-60}
# Seconds a negative check ("it does not move") watches: long enough for a busy machine to have
# shown the change.
DESK_HOLD=${DESK_HOLD:-2}
# The screen every test sees; the program's fixed window places assume a full-HD desktop.
DESK_SCREEN=${DESK_SCREEN:-1920x1080x24}
# Monitors on that screen, as "NAME=WxH+X+Y" words, the primary one's name starting with "*".
# Empty: the screen is one monitor.
DESK_MONITORS=${DESK_MONITORS:-}

DESK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quendra-desktop.XXXXXX") || exit 1
DESK_PASSED=0
DESK_FAILED=0
DESK_FINISHED=0
DESK_XVFB_PID=
DESK_WM_PID=
DESK_TRAYER_PID=
DESK_TRAYER_WIN=
# Every program and helper window process started, for the clean-up.
DESK_PIDS=()
# The last helper window started and its process.
DESK_HELPERS=0
DESK_HELPER_PID=
DESK_HELPER_WIN=
# The last program started, its window and its output.
DESK_APP_PID=
DESK_APP_WIN=
DESK_APP_LOG=
# Extra NAME=VALUE pairs for the program's environment.
DESK_APP_ENV=()

# --- reporting ---------------------------------------------------------------------------------

desk_note() { printf '# %s\n' "$*"; }

desk_pass() {
    DESK_PASSED=$((DESK_PASSED + 1))
    printf 'ok - %s\n' "$1"
}

# desk_fail WHAT [DETAIL...]: the details go on comment lines under the failed check.
desk_fail() {
    DESK_FAILED=$((DESK_FAILED + 1))
    printf 'not ok - %s\n' "$1"
    shift
    local line
    for line in "$@"; do printf '#   %s\n' "$line"; done
}

# desk_check WHAT COMMAND...: passes when the command succeeds.
desk_check() {
    local what=$1
    shift
    if "$@"; then desk_pass "$what"; else desk_fail "$what" "failed: $*"; fi
}

# desk_check_eq WHAT EXPECTED ACTUAL
desk_check_eq() {
    if [ "$2" = "$3" ]; then
        desk_pass "$1"
    else
        desk_fail "$1" "expected: $2" "got:      $3"
    fi
}

# desk_check_near WHAT ACTUAL EXPECTED TOLERANCE: colours "RRGGBB" within TOLERANCE a channel.
desk_check_near() {
    if desk_near "$2" "$3" "$4"; then
        desk_pass "$1"
    else
        desk_fail "$1" "expected: #$3 (each channel within $4)" "got:      #$2"
    fi
}

# desk_check_holds WHAT COMMAND... [-- WHAT COMMAND...]...: negative checks, watched together for
# DESK_HOLD seconds; each passes when its command kept succeeding all that time.
desk_check_holds() {
    local -a words=("$@") whats=() firsts=() counts=() failed=()
    local i=0 first k last=0 deadline
    while [ "$i" -lt ${#words[@]} ]; do
        whats+=("${words[i]}")
        first=$((i + 1))
        for ((i = first; i < ${#words[@]}; i++)); do [ "${words[i]}" = -- ] && break; done
        firsts+=("$first")
        counts+=($((i - first)))
        failed+=(0)
        i=$((i + 1))
    done
    deadline=$(($(desk__now_ms) + $(desk__ms "$DESK_HOLD")))
    until [ "$last" = 1 ]; do
        [ "$(desk__now_ms)" -ge "$deadline" ] && last=1
        for k in "${!whats[@]}"; do
            [ "${failed[k]}" = 0 ] && ! "${words[@]:${firsts[k]}:${counts[k]}}" && failed[k]=1
        done
        [ "$last" = 1 ] || sleep 0.05
    done
    for k in "${!whats[@]}"; do
        if [ "${failed[k]}" = 0 ]; then
            desk_pass "${whats[k]}"
        else
            desk_fail "${whats[k]}" "failed within $DESK_HOLD s: ${words[*]:${firsts[k]}:${counts[k]}}"
        fi
    done
}

# desk_check_in WHAT ITEM LIST: ITEM is one of the comma-separated LIST, as xprop prints lists.
desk_check_in() {
    if [[ ", $3, " == *", $2, "* ]]; then
        desk_pass "$1"
    else
        desk_fail "$1" "expected $2 in: ${3:-(nothing)}"
    fi
}

# Ends the test at once, counting the reason as a failure; the clean-up still runs.
desk_abort() {
    desk_fail "$1" "${@:2}"
    desk_finish
}

# Prints the summary and exits non-zero when anything failed.
desk_finish() {
    DESK_FINISHED=1
    printf '%d passed, %d failed\n' "$DESK_PASSED" "$DESK_FAILED"
    [ "$DESK_FAILED" -eq 0 ] && [ "$DESK_PASSED" -gt 0 ]
    exit
}

# --- waiting -----------------------------------------------------------------------------------

desk__now_ms() {
    local us=${EPOCHREALTIME//[!0-9]/}
    printf '%s\n' $((10#$us / 1000))
}

# Seconds such as 2 or 0.5 in milliseconds.
desk__ms() {
    local whole=${1%%.*} fraction=
    [[ $1 == *.* ]] && fraction=${1#*.}
    fraction=${fraction}000
    printf '%s\n' $((10#${whole:-0} * 1000 + 10#${fraction:0:3}))
}

# desk_wait_for SECONDS COMMAND...: polls until the command succeeds; fails after SECONDS.
desk_wait_for() {
    local deadline=$(($(desk__now_ms) + $(desk__ms "$1")))
    shift
    until "$@"; do
        [ "$(desk__now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# desk_holds SECONDS COMMAND...: succeeds when the command keeps succeeding for SECONDS; the
# negative checks ("it does not move") need a while in which the change could have shown.
desk_holds() {
    local deadline=$(($(desk__now_ms) + $(desk__ms "$1")))
    shift
    while [ "$(desk__now_ms)" -lt "$deadline" ]; do
        "$@" || return 1
        sleep 0.05
    done
    "$@"
}

# --- the desktop -------------------------------------------------------------------------------

desk__x_settled() {
    # Our server answers, or it has died (its display was taken after all).
    desk__gone "$DESK_XVFB_PID" || DISPLAY=:$1 xdpyinfo >/dev/null 2>&1
}

desk__x_ours() {
    # The lock file holds the pid of the server that owns the display.
    ! desk__gone "$DESK_XVFB_PID" &&
        [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$DESK_XVFB_PID" ] &&
        DISPLAY=:$1 xdpyinfo >/dev/null 2>&1
}

# The next display number to try; a desktop that failed to come up is not tried again.
DESK_NEXT_DISPLAY=${DESK_FIRST_DISPLAY:-90}

# Starts Xvfb on the first free display from :90 (or DESK_FIRST_DISPLAY) upward.
desk_start_x() {
    local n last=$((DESK_NEXT_DISPLAY + 100))
    for ((n = DESK_NEXT_DISPLAY; n < last; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        DESK_NEXT_DISPLAY=$((n + 1))
        Xvfb ":$n" -screen 0 "$DESK_SCREEN" -nolisten tcp -noreset >"$DESK_TMP/xvfb.log" 2>&1 &
        DESK_XVFB_PID=$!
        desk__track "$DESK_XVFB_PID"
        if desk_wait_for "$DESK_START_TIMEOUT" desk__x_settled "$n" && desk__x_ours "$n"; then
            export DISPLAY=:$n
            unset WAYLAND_DISPLAY XAUTHORITY
            desk_note "X server on :$n"
            desk__set_monitors && return 0
            desk_note "the monitors could not be set: $DESK_MONITORS"
        fi
        # Another server got there between the look and the start: try the next number.
        desk__stop_pid "$DESK_XVFB_PID"
        DESK_XVFB_PID=
    done
    desk_note "no free X display found"
    return 1
}

# Lays DESK_MONITORS over the screen with RandR 1.5, which Qt and openbox (through Xinerama) take
# as separate screens. The screen's one output goes to the primary monitor, which takes the place
# of the automatic monitor that covers the whole screen. About 96 dpi, as Xvfb has.
desk__set_monitors() {
    [ -n "$DESK_MONITORS" ] || return 0
    local output monitor name w h x y
    output=$(xrandr 2>/dev/null | awk '/ connected/ { print $1; exit }')
    [ -n "$output" ] || return 1
    for monitor in $DESK_MONITORS; do
        name=${monitor%%=*}
        IFS='x+' read -r w h x y <<<"${monitor#*=}"
        xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" \
            "$([[ $name == \** ]] && printf '%s' "$output" || printf none)" >/dev/null 2>&1 ||
            return 1
    done
}

# desk_monitors: "X Y W H" of each monitor, one a line, the primary first.
desk_monitors() {
    xrandr --listmonitors 2>/dev/null | awk '
        /^ *[0-9]+:/ {
            split($3, part, /[\/x+]/)
            line = part[5] " " part[6] " " part[1] " " part[3]
            if ($2 ~ /\*/) print line; else rest = rest line "\n"
        }
        END { printf "%s", rest }'
}

# desk_work_area: "X Y W H", the part of the desktop that panels leave to windows.
desk_work_area() {
    xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^[^=]*= //p' |
        awk -F', ' '{ print $1, $2, $3, $4 }'
}

# With DESK_WM_STARTED set, the window manager is ready only once that file exists as well.
desk__wm_ready() {
    ! desk__gone "$DESK_WM_PID" &&
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' &&
        { [ -z "${DESK_WM_STARTED:-}" ] || [ -e "$DESK_WM_STARTED" ]; }
}

# desk__launch_wm PROGRAM [OPTIONS...]: starts a window manager with its stock settings (never the
# user's) and waits until it manages windows.
desk__launch_wm() {
    mkdir -p "$DESK_TMP/wm-home/.config"
    HOME=$DESK_TMP/wm-home XDG_CONFIG_HOME=$DESK_TMP/wm-home/.config \
        "$@" >"$DESK_TMP/$1.log" 2>&1 &
    DESK_WM_PID=$!
    desk__track "$DESK_WM_PID"
    desk_wait_for "$DESK_START_TIMEOUT" desk__wm_ready && return 0
    desk_note "$1 did not take the screen"
    desk__show_log "$DESK_TMP/$1.log"
    return 1
}

# Starts openbox and waits until it manages windows. Openbox names its check window before its
# start-up is over, and a window mapped in between (trayer's, say) can stay unmapped for good; the
# command it runs once started tells when that time is past.
desk_start_wm() {
    local started=$DESK_TMP/openbox-started
    rm -f "$started"
    DESK_WM_STARTED=$started desk__launch_wm openbox --sm-disable \
        --startup "touch $(printf '%q' "$started")"
}

# desk__visible_window PID CLASS: prints the first visible window of that class that PID shows.
desk__visible_window() {
    xdotool search --all --onlyvisible --pid "$1" --class "^$2\$" 2>/dev/null | head -n 1
}

desk__trayer_window() {
    DESK_TRAYER_WIN=$(desk__visible_window "$DESK_TRAYER_PID" trayer)
    [ -n "$DESK_TRAYER_WIN" ]
}

# desk_start_trayer [TRAYER OPTIONS...]: a system tray at the bottom right unless told otherwise.
desk_start_trayer() {
    local options=("$@")
    [ ${#options[@]} -gt 0 ] || options=(--edge bottom --align right --widthtype request
        --height 28 --SetDockType true --transparent false)
    trayer "${options[@]}" >"$DESK_TMP/trayer.log" 2>&1 &
    DESK_TRAYER_PID=$!
    desk__track "$DESK_TRAYER_PID"
    desk_wait_for "$DESK_START_TIMEOUT" desk__trayer_window && return 0
    desk_note "trayer did not show"
    desk__show_log "$DESK_TMP/trayer.log"
    return 1
}

desk_stop_trayer() {
    [ -n "$DESK_TRAYER_PID" ] && desk__stop_pid "$DESK_TRAYER_PID"
    DESK_TRAYER_PID=
    DESK_TRAYER_WIN=
}

desk__stop_desktop() {
    desk_stop_trayer
    [ -n "$DESK_WM_PID" ] && desk__stop_pid "$DESK_WM_PID"
    [ -n "$DESK_XVFB_PID" ] && desk__stop_pid "$DESK_XVFB_PID"
    DESK_WM_PID=
    DESK_XVFB_PID=
}

# desk_start_desktop [--with-trayer [TRAYER OPTIONS...]]: X server, window manager and, when
# asked, the tray. A desktop that does not come up is given two more tries on other displays, in
# case another server took the display half-way.
desk_start_desktop() {
    local try
    for try in 1 2 3; do
        if desk_start_x && desk_start_wm &&
            { [ "${1:-}" != --with-trayer ] || desk_start_trayer "${@:2}"; }; then
            return 0
        fi
        desk__show_log "$DESK_TMP/xvfb.log"
        desk__stop_desktop
        [ "$try" -lt 3 ] &&
            desk_note "desktop on ${DISPLAY:-?} did not come up; trying another display"
    done
    return 1
}

# desk_find_tray_icon: the program's icon window inside the tray, in DESK_TRAY_ICON.
desk_find_tray_icon() {
    DESK_TRAY_ICON=
    [ -n "$DESK_TRAYER_WIN" ] || return 1
    DESK_TRAY_ICON=$(xwininfo -tree -id "$DESK_TRAYER_WIN" 2>/dev/null |
        awk '/\("quendra" "quendra"\)/ { print $1; exit }')
    [ -n "$DESK_TRAY_ICON" ]
}

# --- the program under test --------------------------------------------------------------------

desk__program_window() {
    DESK_APP_WIN=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null |
        head -n 1)
    [ -n "$DESK_APP_WIN" ]
}

# desk_launch_program PROGRAM [ARGS...]: starts the program with only the environment a desktop
# session would give it and a fresh home and runtime folder, or the ones named by DESK_APP_HOME
# and DESK_APP_RUNTIME (for a second start in the same session). A FONTCONFIG_FILE set by the
# caller goes along, to try the look checks with another set of fonts. Does not wait; sets
# DESK_APP_PID and DESK_APP_LOG.
desk_launch_program() {
    local home=${DESK_APP_HOME:-} runtime=${DESK_APP_RUNTIME:-}
    [ -n "$home" ] || home=$(mktemp -d "$DESK_TMP/home.XXXXXX") || return 1
    [ -n "$runtime" ] || runtime=$(mktemp -d "$DESK_TMP/runtime.XXXXXX") || return 1
    chmod 0700 "$runtime"
    DESK_APP_LOG=$(mktemp "$DESK_TMP/program.XXXXXX.log")
    # No window should open under a pointer left over from an earlier step.
    desk_park_pointer
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime" \
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" LANG=C.UTF-8 \
        ${FONTCONFIG_FILE:+FONTCONFIG_FILE="$FONTCONFIG_FILE"} "${DESK_APP_ENV[@]}" \
        "$@" >"$DESK_APP_LOG" 2>&1 &
    DESK_APP_PID=$!
    desk__track "$DESK_APP_PID"
    DESK_PIDS+=("$DESK_APP_PID")
    DESK_APP_WIN=
}

# desk_wait_program_window TITLE_REGEX [PID]: waits until the program (the last one launched
# unless PID is given) shows a window whose title matches, and until it is drawn. Sets
# DESK_APP_WIN.
desk_wait_program_window() {
    local title=$1 pid=${2:-$DESK_APP_PID}
    if ! desk_wait_for "$DESK_START_TIMEOUT" desk__program_window "$pid" "$title"; then
        desk_note "no visible window titled /$title/ from pid $pid"
        desk__show_log "$DESK_APP_LOG"
        return 1
    fi
    desk_note "program pid $pid, window $(desk_hex_id "$DESK_APP_WIN")"
    desk_wait_drawn "$DESK_APP_WIN" ||
        desk_note "window $(desk_hex_id "$DESK_APP_WIN") was not drawn"
}

# desk_start_program TITLE_REGEX PROGRAM [ARGS...]: both of the above.
desk_start_program() {
    local title=$1
    shift
    desk_launch_program "$@" && desk_wait_program_window "$title"
}

# desk__child PID: "STATE" of a process this shell started and has not waited for yet; fails for
# any other process, including one that took over the number of a child already gone.
desk__child() {
    local stat rest
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    rest=${stat##*) }
    local -a fields
    read -r -a fields <<<"$rest"
    [ "${fields[1]}" = "$$" ] || return 1
    printf '%s\n' "${fields[0]}"
}

desk__gone() {
    # Gone, or a zombie waiting for `wait`.
    local state
    state=$(desk__child "$1") || return 0
    [ "$state" = Z ]
}

# desk_wait_exit PID [SECONDS]: waits for a program started here to end and returns its exit
# status, or 124 when it is still running after SECONDS.
desk_wait_exit() {
    desk_wait_for "${2:-$DESK_TIMEOUT}" desk__gone "$1" || return 124
    desk__forget "$1"
    wait "$1"
}

desk_running() { ! desk__gone "$1"; }

desk_stop_program() { desk__stop_pid "$1"; }

desk__helper_window() {
    DESK_HELPER_WIN=$(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$DESK_HELPER_WIN" ]
}

# desk_start_helper_window GEOMETRY: an ordinary window of another program (xmessage), for the
# checks that compare the program's window with a normal one. Sets DESK_HELPER_PID and
# DESK_HELPER_WIN.
desk_start_helper_window() {
    # xmessage does not tell its pid to the X server, so each one gets a name of its own.
    DESK_HELPERS=$((DESK_HELPERS + 1))
    local name=quendra-test-helper-$DESK_HELPERS
    xmessage -geometry "$1" -name "$name" "helper window $DESK_HELPERS" >/dev/null 2>&1 &
    DESK_HELPER_PID=$!
    desk__track "$DESK_HELPER_PID"
    DESK_PIDS+=("$DESK_HELPER_PID")
    desk_wait_for "$DESK_START_TIMEOUT" desk__helper_window "$name" &&
        desk_wait_drawn "$DESK_HELPER_WIN"
}

# --- windows -----------------------------------------------------------------------------------

desk_hex_id() { printf '0x%x\n' "$1"; }

# desk_geometry WIN: "X,Y WxH" with X,Y the absolute upper-left corner.
desk_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 + 0 }
        /Absolute upper-left Y/ { y = $2 + 0 }
        /^ *Width/ { w = $2 + 0 }
        /^ *Height/ { h = $2 + 0 }
        END { printf "%d,%d %dx%d\n", x, y, w, h }'
}

# desk_position WIN: "X,Y".
desk_position() {
    local g
    g=$(desk_geometry "$1")
    printf '%s\n' "${g% *}"
}

desk_map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: //p'; }

# desk_frame WIN: the window manager's top-level window that holds WIN (WIN itself when it is
# not reparented).
desk_frame() {
    local win root parent
    win=$(desk_hex_id "$1")
    while :; do
        local tree
        tree=$(xwininfo -children -id "$win" 2>/dev/null) || return 1
        root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        if [ -z "$parent" ] || [ "$parent" = "$root" ]; then
            printf '%s\n' "$win"
            return 0
        fi
        win=$parent
    done
}

# desk_prop WIN PROPERTY: the property's value as xprop prints it, empty when it is not set.
desk_prop() {
    xprop -id "$1" -notype "$2" 2>/dev/null | sed -n 's/^[^=:]*\( = \|: \)//p' |
        grep -v -e 'not found\.$' -e 'no such atom'
}

# Windows from the bottom of the stack to the top, as decimal ids, one a line.
desk_stacking() {
    local id
    for id in $(xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null |
        grep -o '0x[0-9a-f]*'); do
        printf '%d\n' "$id"
    done
}

# --- pointer and keyboard ----------------------------------------------------------------------

desk_park_pointer() { xdotool mousemove 0 0; }

# desk_click X Y: a real left click (press and release) at a screen point.
desk_click() { xdotool mousemove --sync "$1" "$2" click 1; }

# desk_modifier_drag KEY X Y DX DY: holds KEY (alt, or super for KWin), drags with the left
# button from X,Y by DX,DY and lets go, the gesture that moves a window by any point of it. The
# pauses let the window manager take its grab before the pointer moves, as a hand would.
desk_modifier_drag() {
    local key=$1 x=$2 y=$3 dx=$4 dy=$5
    xdotool mousemove --sync "$x" "$y" keydown "$key" sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove_relative -- $((dx / 4)) $((dy / 4)) sleep 0.05 \
        mousemove_relative -- $((dx / 4)) $((dy / 4)) sleep 0.05 \
        mousemove --sync $((x + dx)) $((y + dy)) sleep 0.1 \
        mouseup 1 sleep 0.05 keyup "$key"
}

# --- pictures ----------------------------------------------------------------------------------

# desk_screenshot NAME: grabs the whole screen into the temporary folder; prints the file.
desk_screenshot() {
    local file=$DESK_TMP/$1.png
    import -silent -window root "$file" && printf '%s\n' "$file"
}

desk__drawn() {
    # An unpainted window shows one flat colour; the first paint brings the rest at once.
    local colours
    colours=$(import -silent -window "$(desk_hex_id "$1")" png:- 2>/dev/null |
        identify -format '%k' - 2>/dev/null)
    [ "${colours:-0}" -gt 1 ]
}

desk_wait_drawn() { desk_wait_for "${2:-$DESK_TIMEOUT}" desk__drawn "$1"; }

# desk_pixel FILE X Y: "RRGGBB".
desk_pixel() {
    convert "$1" -depth 8 -format "%[hex:p{$2,$3}]" info:- 2>/dev/null | cut -c1-6
}

# desk_live_pixel X Y: "RRGGBB" of the screen as it is now.
desk_live_pixel() {
    import -silent -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | cut -c2-
}

# desk_column FILE X Y ROWS: "RRGGBB" of ROWS pixels going down from X,Y, one a line.
desk_column() {
    convert "$1" -crop "1x$4+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | cut -c2-
}

# desk_main_colour FILE WxH+X+Y: "SHARE RRGGBB", the area's commonest colour and its share in
# per cent.
desk_main_colour() {
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- 2>/dev/null |
        awk -v area="$(awk -F'[x+]' '{ print $1 * $2 }' <<<"$2")" '
            {
                n = $1 + 0
                if (n > best) { best = n; split($0, part, "#"); hex = substr(part[2], 1, 6) }
            }
            END { printf "%d %s\n", 100 * best / area, toupper(hex) }'
}

# desk_ink FILE WxH+X+Y: "RRGGBB", the darkest pixel of the area. For dark text on a lighter
# ground that is the pixel the text covers most, the text's own colour whatever font draws it.
desk_ink() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' |
        awk '
            function digit(h, at) { return index("0123456789ABCDEF", substr(h, at, 1)) - 1 }
            function byte(h, at) { return digit(h, at) * 16 + digit(h, at + 1) }
            {
                hex = toupper(substr($0, 2))
                sum = byte(hex, 1) + byte(hex, 3) + byte(hex, 5)
                if (best == "" || sum < least) { least = sum; best = hex }
            }
            END { print best }'
}

# desk_near ACTUAL EXPECTED TOLERANCE: every channel within TOLERANCE.
desk_near() {
    local a=$1 e=$2 tol=$3 i d
    [[ $a =~ ^[0-9A-Fa-f]{6}$ && $e =~ ^[0-9A-Fa-f]{6}$ ]] || return 1
    for i in 0 2 4; do
        d=$((16#${a:i:2} - 16#${e:i:2}))
        [ "${d#-}" -le "$tol" ] || return 1
    done
}

# desk_mix START END STEPS STEP...: for each STEP, the colour STEP/STEPS of the way along a
# gradient from START to END, one a line, mixed the way the program's gradients mix: in light
# values expanded with gamma 1.7 to 16 bits, so that the middle keeps its brightness.
desk_mix() {
    local start=$1 end=$2 steps=$3
    shift 3
    printf '%s\n' "$@" | awk -v s="$start" -v e="$end" -v steps="$steps" '
        function digit(h, at) { return index("0123456789ABCDEF", substr(h, at, 1)) - 1 }
        function byte(h) { return digit(h, 1) * 16 + digit(h, 2) }
        function rnd(v) { return int(v + 0.5) }
        function expand(c) { return rnd(65535 * (c / 255) ^ 1.7) }
        function compress(v) { return rnd(255 * (v / 65535) ^ (1 / 1.7)) }
        BEGIN { s = toupper(s); e = toupper(e) }
        {
            t = steps > 0 ? $1 / steps : 0
            for (i = 0; i < 3; i++) {
                a = expand(byte(substr(s, 2 * i + 1, 2))); b = expand(byte(substr(e, 2 * i + 1, 2)))
                printf "%02X", compress(rnd(a + (b - a) * t))
            }
            printf "\n"
        }'
}

# desk_over TOP ALPHA BOTTOM: TOP laid with ALPHA (0..255) over BOTTOM.
desk_over() {
    local top=$1 alpha=$2 bottom=$3 i out=
    for i in 0 2 4; do
        out+=$(printf '%02X' \
            $(((16#${top:i:2} * alpha + 16#${bottom:i:2} * (255 - alpha) + 127) / 255)))
    done
    printf '%s\n' "$out"
}

# --- clean-up ----------------------------------------------------------------------------------

desk__show_log() {
    [ -s "$1" ] || return 0
    desk_note "last lines of $(basename "$1"):"
    tail -n 15 "$1" | sed 's/^/#   /'
}

# Drops a process that has been waited for from both lists, as its number may be reused.
desk__forget() {
    local pid kept=()
    for pid in "${DESK_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    DESK_PIDS=("${kept[@]}")
    if [ -f "$DESK_TMP/pids" ]; then
        grep -v -e "^$1 " "$DESK_TMP/pids" >"$DESK_TMP/pids.new"
        mv -f "$DESK_TMP/pids.new" "$DESK_TMP/pids"
    fi
}

# desk__start_time PID: when the process started, in clock ticks since boot; with the number, it
# names one process for good, as a number alone is handed on once its process is gone.
desk__start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    local -a fields
    read -r -a fields <<<"${stat##*) }"
    # Field 22 of the line; the fields after the name start at field 3.
    printf '%s\n' "${fields[19]}"
}

# desk__same_process PID START_TIME: the process with that number is still the one recorded.
desk__same_process() { [ "$(desk__start_time "$1")" = "$2" ]; }

# Ends one process started here: politely, then for good. Only this shell's own children are
# ever signalled.
desk__stop_pid() {
    local pid=$1
    desk__forget "$pid"
    if ! desk__gone "$pid"; then
        kill -TERM "$pid" 2>/dev/null
        desk_wait_for 3 desk__gone "$pid" ||
            { desk__child "$pid" >/dev/null && kill -KILL "$pid" 2>/dev/null; }
    fi
    wait "$pid" 2>/dev/null
    return 0
}

# Every process started here, also on file for the watchdog as "PID START_TIME". Called right
# after the start, while the process is a child not yet waited for, so the number is still its.
desk__track() { printf '%s %s\n' "$1" "$(desk__start_time "$1")" >>"$DESK_TMP/pids"; }

# desk__signal_recorded SIGNAL: sends SIGNAL to each process on file that is still the one
# recorded; a number that another process has taken over since is left alone.
desk__signal_recorded() {
    local pid start
    [ -f "$DESK_TMP/pids" ] || return 0
    while read -r pid start; do
        desk__same_process "$pid" "$start" && kill "-$1" "$pid"
    done <"$DESK_TMP/pids"
}

# A signal no trap sees (SIGKILL from a harness that gives up) skips the clean-up, so a small
# watchdog outlives the test shell and does it then: stops what was started, removes the files.
desk__watchdog() {
    local shell=$1 shell_start
    exec >/dev/null 2>&1 </dev/null
    trap '' INT HUP
    trap 'exit 0' TERM
    shell_start=$(desk__start_time "$shell")
    while desk__same_process "$shell" "$shell_start" &&
        [[ $(cat "/proc/$shell/stat" 2>/dev/null) != *") Z "* ]]; do
        # A background sleep lets the TERM of a normal clean-up through at once.
        sleep 0.5 &
        wait $!
    done
    desk__signal_recorded TERM
    sleep 1
    desk__signal_recorded KILL
    rm -rf "$DESK_TMP"
}

desk__cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    # A reader that went away must not cut the clean-up short.
    trap '' PIPE
    if [ "$DESK_FINISHED" -eq 0 ]; then
        # The script stopped before its end: that is a failure however far it got.
        desk_fail "test script ended early (status $status)"
        printf '%d passed, %d failed\n' "$DESK_PASSED" "$DESK_FAILED"
        [ "$status" -ne 0 ] || status=1
    fi
    if [ "$DESK_FAILED" -gt 0 ] && [ -n "$DESK_APP_LOG" ]; then
        desk__show_log "$DESK_APP_LOG"
    fi
    local pid
    for pid in "${DESK_PIDS[@]}"; do desk__stop_pid "$pid"; done
    desk__stop_desktop
    desk__stop_pid "$DESK_WATCHDOG_PID"
    if [ -n "${DESK_KEEP_FILES:-}" ]; then
        desk_note "files kept in $DESK_TMP"
    else
        rm -rf "$DESK_TMP"
    fi
    exit "$status"
}

trap desk__cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 141' PIPE
desk__watchdog "$$" &
DESK_WATCHDOG_PID=$!

# --- accessibility -----------------------------------------------------------------------------

DESK_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# desk_atspi COMMAND PID [ARGS...]: what a screen reader finds of the program (atspi_reader.py).
# pyatspi belongs to Debian's own Python, whatever python3 comes first on the PATH.
desk_atspi() { /usr/bin/python3 "$DESK_DIR/atspi_reader.py" "$@"; }

# Starts the accessibility bus, behind a session bus of the test's own where there is none yet,
# and has the programs started later join it. A desktop session starts it before any program; a
# program that finds none stays off it.
desk_start_accessibility() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || desk_start_session_bus || return 1
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || return 1
    DESK_APP_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# --- other window managers ---------------------------------------------------------------------

desk__bus_ready() { [ -s "$DESK_TMP/$1" ]; }

DESK_BUS_ADDRESS=

# desk__start_bus NAME: a dbus-daemon of the session kind, its address written to $DESK_TMP/NAME;
# sets DESK_BUS_ADDRESS to that address once it listens.
desk__start_bus() {
    : >"$DESK_TMP/$1"
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$DESK_TMP/$1" \
        2>"$DESK_TMP/$1.log" &
    local pid=$!
    desk__track "$pid"
    DESK_PIDS+=("$pid")
    desk_wait_for "$DESK_START_TIMEOUT" desk__bus_ready "$1" || return 1
    DESK_BUS_ADDRESS=$(head -n 1 "$DESK_TMP/$1")
}

# Starts a session bus of the test's own, with the home and configuration folders given in the
# environment, for desktop programs that keep their settings behind it; exports its address.
desk_start_session_bus() {
    desk__start_bus session-bus || return 1
    export DBUS_SESSION_BUS_ADDRESS=$DESK_BUS_ADDRESS
}

# desk_start_wm_session_bus NAME: a session bus with the window manager's home and configuration
# folders (never the user's), for the desktop programs that keep their settings behind it.
desk_start_wm_session_bus() {
    mkdir -p "$DESK_TMP/wm-home/.config"
    HOME=$DESK_TMP/wm-home XDG_CONFIG_HOME=$DESK_TMP/wm-home/.config desk_start_session_bus ||
        { desk_note "no session bus for $1"; return 1; }
}

# Starts xfwm4, the Xfce window manager, with its stock settings (never the user's) behind a
# session bus of its own, and without its compositor, which Xvfb cannot feed; waits until it
# manages windows.
desk_start_xfwm4() {
    desk_start_wm_session_bus xfwm4 && desk__launch_wm xfwm4 --compositor=off --sm-client-disable
}

# Starts kwin_x11, KDE Plasma's X11 window manager, with its stock settings behind a session bus of
# its own and without compositing, which Xvfb cannot feed; waits until it manages windows.
desk_start_kwin() {
    desk_start_wm_session_bus kwin_x11 && KWIN_COMPOSE=N desk__launch_wm kwin_x11 --replace
}

# Starts mutter, GNOME's window manager, as an X11 window manager with its stock settings behind a
# session bus of its own; waits until it manages windows.
desk_start_mutter() {
    desk_start_wm_session_bus mutter && desk__launch_wm mutter --x11 --replace --sm-disable
}

desk__shell_overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method \
        org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}" 2>/dev/null
}
desk__shell_in_overview() { desk__shell_overview Get | grep -q true; }
desk__shell_on_desktop() { desk__shell_overview Get | grep -q false; }

# Starts GNOME Shell as the X11 window and compositing manager, with its stock settings and the
# AppIndicator extension, the StatusNotifierItem host GNOME users add, behind a session bus of its
# own; waits until it manages windows and has come up in its overview, then leaves the overview.
# Its compositor draws with software GL. The shell asks the system bus for logind and its peers at start, and
# the test's own stand-in bus, where none of them run, keeps it from the machine's.
desk_start_gnome_shell() {
    desk_start_wm_session_bus gnome-shell || return 1
    desk__start_bus system-bus || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=$DESK_BUS_ADDRESS
    HOME=$DESK_TMP/wm-home XDG_CONFIG_HOME=$DESK_TMP/wm-home/.config gsettings set \
        org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']" || return 1
    LIBGL_ALWAYS_SOFTWARE=1 desk__launch_wm gnome-shell --x11 --replace --sm-disable || return 1
    desk_wait_for "$DESK_START_TIMEOUT" desk__shell_in_overview &&
        desk__shell_overview Set '<false>' >/dev/null &&
        desk_wait_for "$DESK_TIMEOUT" desk__shell_on_desktop &&
        desk_holds 1 desk__shell_on_desktop &&
        return 0
    desk_note "gnome-shell did not leave its overview"
    desk__show_log "$DESK_TMP/gnome-shell.log"
    return 1
}

desk__tint2_window() {
    DESK_TINT2_WIN=$(desk__visible_window "$DESK_TINT2_PID" tint2)
    [ -n "$DESK_TINT2_WIN" ]
}

DESK_TINT2_PID=
DESK_TINT2_WIN=

# Starts tint2, a panel with a task bar, a clock and an XEmbed notification area, with its stock
# settings (never the user's); waits until its panel shows. Sets DESK_TINT2_PID and
# DESK_TINT2_WIN.
desk_start_tint2() {
    mkdir -p "$DESK_TMP/tint2-home/.config"
    HOME=$DESK_TMP/tint2-home XDG_CONFIG_HOME=$DESK_TMP/tint2-home/.config \
        tint2 >>"$DESK_TMP/tint2.log" 2>&1 &
    DESK_TINT2_PID=$!
    desk__track "$DESK_TINT2_PID"
    DESK_PIDS+=("$DESK_TINT2_PID")
    desk_wait_for "$DESK_START_TIMEOUT" desk__tint2_window && return 0
    desk_note "tint2 did not show"
    desk__show_log "$DESK_TMP/tint2.log"
    return 1
}

desk_stop_tint2() {
    [ -n "$DESK_TINT2_PID" ] && desk__stop_pid "$DESK_TINT2_PID"
    DESK_TINT2_PID=
    DESK_TINT2_WIN=
}

# --- shared checks -----------------------------------------------------------------------------

# desk_check_stacked_above WHAT WIN OTHER: WIN lies above OTHER in the window manager's stacking.
desk_check_stacked_above() {
    local stack win_level other_level
    stack=$(desk_stacking)
    win_level=$(grep -n -x "$2" <<<"$stack" | cut -d: -f1)
    other_level=$(grep -n -x "$3" <<<"$stack" | cut -d: -f1)
    if [ "${win_level:-0}" -gt "${other_level:-99}" ]; then
        desk_pass "$1"
    else
        desk_fail "$1" "stacking, bottom first: $(tr '\n' ' ' <<<"$stack")"
    fi
}

desk__position_is() { [ "$(desk_position "$1")" = "$2" ]; }

# desk_check_modifier_drag_moves KEY FRAME: KEY+drag moves an ordinary window's frame by -60,-50;
# without this, a window that stays put under the gesture proves nothing.
desk_check_modifier_drag_moves() {
    local before after
    before=$(desk_position "$2")
    after=$((${before%,*} - 60)),$((${before#*,} - 50))
    desk_modifier_drag "$1" $((${before%,*} + 20)) $((${before#*,} + 20)) -60 -50
    # The window manager finishes the move in its own time.
    desk_wait_for 2 desk__position_is "$2" "$after"
    desk_check_eq "$1+drag moves an ordinary window by -60,-50" "$after" "$(desk_position "$2")"
}
