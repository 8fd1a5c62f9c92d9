# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the measuring scripts: starts a private desktop session for them (Xvfb on the first
# free display from :120 upward, openbox, a system tray, a session bus) and stops it when the script exits.
# Exports DISPLAY and DBUS_SESSION_BUS_ADDRESS.
xvfb_pid=
wm_pid=
tray_pid=
bus_pid=
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-startup-XXXXXX")
cleanup() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    # Each wait is bounded: what does not end within 5 s is killed.
    for pid in $tray_pid $wm_pid $xvfb_pid; do
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Polls a command until it succeeds, for at most $1 tenths of a second.
wait_for() {
    limit=$1; shift
    i=0
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -ge "$limit" ] && return 1
        sleep 0.1
    done
}

# The first display from :120 upward that no server holds; a server that loses the race for it
# exits at once, and the next number is tried.
display=120
while [ $display -lt 200 ]; do
    if [ ! -e /tmp/.X$display-lock ] && [ ! -e /tmp/.X11-unix/X$display ]; then
        # Large enough for the window at (1486, 832) to lie fully on the screen. Without
        # -noreset the server resets when the probe below disconnects, and a client that
        # connects during the reset fails.
        Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 100 xdpyinfo -display :$display && kill -0 $xvfb_pid 2>/dev/null; then
            break
        fi
        kill $xvfb_pid 2>/dev/null || true
        xvfb_pid=
    fi
    display=$((display + 1))
done
if [ -z "$xvfb_pid" ]; then
    echo "no X server could be started on :120 to :199" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it has announced itself on the root window.
if ! wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    echo "openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# A desktop has a notification area: the calendar's tray icon docks as it would there.
trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true \
    --transparent false >"$work/trayer.log" 2>&1 &
tray_pid=$!
if ! wait_for 100 xdotool search --class '^trayer$'; then
    echo "trayer did not start" >&2
    cat "$work/trayer.log" >&2
    exit 1
fi

# A desktop session has a session bus; without one, the first D-Bus client (the tray icon's look
# for a StatusNotifier host) would try to launch a bus, a cost no real desktop pays.
bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) || {
    echo "dbus-daemon did not start" >&2
    exit 1
}
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bus_pid=${bus##*$'\n'}

