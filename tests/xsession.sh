# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plumbing shared by the tests that run the program on a virtual X server; sourced, not run:
#     . "$(dirname "$0")/xsession.sh"
# Gives a temporary folder $work (removed on exit), the file $applog for the program's output,
# and these functions:
#     require_tools TOOL...   exit 77 (skipped) when one is missing
#     fail_screenshot FILE    where fail keeps the screen; a stale one is removed
#     start_xvfb              start Xvfb on a free display and export DISPLAY; the screen is
#                             $xvfb_screen (default 1280x1024x24)
#     start_program CMD...    run CMD in the background, output to $applog; its pid is $app
#     find_window SECONDS NAME MESSAGE
#                             wait for a visible window whose name matches the pattern NAME;
#                             the first is $window; MESSAGE is the failure after SECONDS
#     window_geometry         set X, Y, WIDTH and HEIGHT to those of $window
#     open_photo PROGRAM FILE start PROGRAM on FILE in $work, find its window (named after
#                             FILE) and, once it has settled, its geometry
#     expect_title PATH WHEN  wait until the title of $window is $prefix PATH, $prefix being
#                             what the program puts before the path; WHEN, in the failure,
#                             says after what
#     pixel FILE X Y          the colour of one pixel of an image, as ImageMagick names it
#     register PID            end PID on exit as well
#     fail MESSAGE            say why, keep the screen and the program's output, exit 1
# shellcheck shell=sh

xsession_name=$(basename "$0" .sh)
xsession_pids=""
xsession_xvfb=""
xsession_failshot=""
app=""
prefix=" Zavrix 1.0 >> "
work=$(mktemp -d)
applog="$work/app.log"
# The program remembers its settings and window; each run starts from none and keeps none.
XDG_CONFIG_HOME="$work/config"
export XDG_CONFIG_HOME

xsession_cleanup()
{
    status=$?
    set +e
    for pid in $xsession_pids; do
        kill "$pid" 2>/dev/null
    done
    for pid in $xsession_pids; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
    exit "$status"
}
trap xsession_cleanup EXIT
trap 'exit 1' HUP INT TERM

register()
{
    xsession_pids="$1 $xsession_pids"
}

fail()
{
    echo "$xsession_name: FAIL: $*" >&2
    if [ -n "$xsession_xvfb" ] && [ -n "$xsession_failshot" ] \
        && timeout 10 import -window root "$xsession_failshot" 2>/dev/null; then
        echo "$xsession_name: screen kept in $xsession_failshot" >&2
    fi
    if [ -s "$applog" ]; then
        sed 's/^/zavrix: /' "$applog" >&2
    fi
    exit 1
}

require_tools()
{
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is missing (scripts/deps test installs it)"
            exit 77
        fi
    done
}

fail_screenshot()
{
    xsession_failshot=$1
    mkdir -p "$(dirname "$1")"
    rm -f "$1"
}

# Xvfb picks a free display itself and writes its number to descriptor 3 once it accepts
# clients.
start_xvfb()
{
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    register "$xvfb_pid"
    xvfb_tries=0
    until [ -s "$work/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited: $(cat "$work/xvfb.log")"
        xvfb_tries=$((xvfb_tries + 1))
        [ "$xvfb_tries" -le 200 ] || fail "Xvfb did not start within 20 s: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    xsession_xvfb=$DISPLAY
}

start_program()
{
    "$@" >"$applog" 2>&1 &
    app=$!
    register "$app"
}

find_window()
{
    windows=$(timeout "$1" xdotool search --sync --onlyvisible --name "$2") || fail "$3"
    window=$(echo "$windows" | head -n 1)
}

# Gives the keyboard to window $1 and waits until it has it. Without a window manager a dialog
# may take the focus by itself a moment after it is mapped, or not at all: asking again until
# the server reports it holds either way.
focus_window()
{
    tries=0
    until [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; do
        xdotool windowfocus "$1" 2>/dev/null || true
        tries=$((tries + 1))
        [ "$tries" -le 50 ] || return 1
        sleep 0.2
    done
}

window_geometry()
{
    eval "$(timeout 10 xdotool getwindowgeometry --shell "$window")"
}

open_photo()
{
    start_program env -u QT_QPA_PLATFORM -C "$work" "$1" "$2"
    find_window 20 "$(basename "$2" | sed 's/\./\\./g')" "the window with the photo never showed"
    sleep 1
    window_geometry
}

# Polls, as the program may set the title a moment after the event that changes it.
expect_title()
{
    tries=0
    while :; do
        title=$(timeout 10 xdotool getwindowname "$window") || fail "cannot read the window title"
        [ "$title" = "$prefix$1" ] && return 0
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "title is '$title' after $2, expected '$prefix$1'"
        sleep 0.1
    done
}

pixel()
{
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}
