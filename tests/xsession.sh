# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plumbing shared by the tests that run the program on a virtual X server; sourced, not run:
#     . "$(dirname "$0")/xsession.sh"
# Gives a temporary folder $work (removed on exit), the file $applog for the program's output,
# and these functions:
#     require_tools TOOL...   exit 77 (skipped) when one is missing
#     fail_screenshot FILE    where fail keeps the screen; a stale one is removed
#     wait_until SECONDS CMD...
#                             run CMD until it succeeds; return 1 if it has not after SECONDS
#                             (use $deadline: a condition that takes a second on a quiet machine
#                             may take dozens in a sanitized build on a busy one, and a long
#                             deadline costs nothing when the condition comes early)
#     start_xvfb              start Xvfb on a free display and export DISPLAY; the screen is
#                             $xvfb_screen (default 1280x1024x24)
#     start_program CMD...    run CMD in the background, output to $applog; its pid is $app
#     find_window SECONDS NAME MESSAGE
#                             wait for a visible window whose name matches the pattern NAME;
#                             the first is $window; MESSAGE is the failure after SECONDS
#     focus_window ID         give the keyboard to window ID; return 1 if the server does not
#                             say it holds it within $deadline
#     window_geometry         set X, Y, WIDTH and HEIGHT to those of $window
#     open_photo PROGRAM FILE start PROGRAM on FILE in $work, find its window (named after
#                             FILE) and, once it stays in place, its geometry
#     expect_title PATH WHEN  wait until the title of $window is $prefix PATH, $prefix being
#                             what the program puts before the path; WHEN, in the failure,
#                             says after what
#     pixel FILE X Y          the colour of one pixel of an image, as ImageMagick names it
#     patch FILE X Y          the mean colour of the 8x8 pixels of an image from X Y on
#     wait_painted FILE X Y   screenshot the screen into FILE until the patch at X Y is the
#                             same in two screenshots in a row and differs from the background
#                             of $window at its top left corner, as set by window_geometry: the
#                             picture there is painted and done changing
#     other_windows           the visible windows of the program other than $window (a menu,
#                             a dragged picture), one id a line
#     register PID            end PID on exit as well
#     fail MESSAGE            say why, keep the screen and the program's output, exit 1
# shellcheck shell=sh

xsession_name=$(basename "$0" .sh)
xsession_pids=""
xsession_xvfb=""
xsession_failshot=""
app=""
# Seconds to wait for anything the program does in answer to the tests.
deadline=60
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

wait_until()
{
    wait_until_end=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$wait_until_end" ] || return 1
        sleep 0.1
    done
}

xvfb_ready()
{
    [ -s "$work/display" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited: $(cat "$work/xvfb.log")"
    return 1
}

# Xvfb picks a free display itself and writes its number to descriptor 3 once it accepts
# clients.
start_xvfb()
{
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    register "$xvfb_pid"
    wait_until "$deadline" xvfb_ready \
        || fail "Xvfb did not start within $deadline s: $(cat "$work/xvfb.log")"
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
holds_focus()
{
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ] && return 0
    xdotool windowfocus "$1" 2>/dev/null || true
    return 1
}

focus_window()
{
    wait_until "$deadline" holds_focus "$1" && return 0
    focused=$(xdotool getwindowfocus -f 2>/dev/null) || focused="none"
    echo "$xsession_name: the keyboard is with window $focused ($(xdotool getwindowname \
        "$focused" 2>/dev/null)), not $1 ($(xdotool getwindowname "$1" 2>/dev/null))" >&2
    return 1
}

window_geometry()
{
    eval "$(timeout "$deadline" xdotool getwindowgeometry --shell "$window")"
}

# Whether $window is where it was the last time this was asked.
window_stays()
{
    window_stays_last=${window_stays_now:-}
    window_stays_now=$(timeout "$deadline" xdotool getwindowgeometry --shell "$window") || return 1
    [ "$window_stays_now" = "$window_stays_last" ] && return 0
    sleep 0.3
    return 1
}

open_photo()
{
    start_program env -u QT_QPA_PLATFORM -C "$work" "$1" "$2"
    find_window "$deadline" "$(basename "$2" | sed 's/\./\\./g')" \
        "the window with the photo never showed"
    window_stays_now=""
    wait_until "$deadline" window_stays || fail "the window with the photo kept moving"
    window_geometry
}

# Polls, as the program may set the title a moment after the event that changes it.
title_is()
{
    title=$(timeout "$deadline" xdotool getwindowname "$window") || fail "cannot read the window title"
    [ "$title" = "$prefix$1" ]
}

expect_title()
{
    wait_until "$deadline" title_is "$1" || fail "title is '$title' after $2, expected '$prefix$1'"
}

pixel()
{
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

patch()
{
    convert "$1" -crop "8x8+$2+$3" +repage -scale '1x1!' -format '%[pixel:p{0,0}]' info:
}

screen_settled()
{
    import -window root "$1" 2>/dev/null || return 1
    screen_now=$(patch "$1" "$2" "$3")
    screen_back=$(pixel "$1" $((X + 3)) $((Y + 3)))
    [ "$screen_now" != "$screen_back" ] && [ "$screen_now" = "$screen_last" ] && return 0
    screen_last=$screen_now
    sleep 0.2
    return 1
}

wait_painted()
{
    screen_last=""
    wait_until "$deadline" screen_settled "$@" \
        || fail "the screen did not settle at $2,$3: $screen_now (background $screen_back)"
}

other_windows()
{
    xdotool search --onlyvisible --class . 2>/dev/null | grep -v "^$window\$"
}

# Double-clicks the 128 preview, centred in the preview column at the window's bottom right (X,
# Y, WIDTH and HEIGHT from window_geometry), and saves it as FILE through the real save dialog.
save_128_preview()
{
    # shellcheck disable=SC2153
    xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) click --repeat 2 --delay 100 1
    dialog=$(timeout "$deadline" xdotool search --sync --onlyvisible --name '^save an image file$' | head -n 1) ||
        fail "no save dialog after the double click on the 128 preview"
    focus_window "$dialog" || fail "the save dialog took no focus"
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until "$deadline" test -s "$1" || fail "no file written at $1"
}
