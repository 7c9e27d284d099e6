#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the program in a real X window on a virtual display: starts it with a photo, checks the
# window title, steps on with the Right key and with the wheel over the main image, and keeps
# a screenshot as <build>/tests/realwindow.png.
# Usage: realwindow.sh <program> <build folder>
set -eu

program=${1:?usage: realwindow.sh <program> <build folder>}
build=${2:?usage: realwindow.sh <program> <build folder>}
shot="$build/tests/realwindow.png"
prefix=" Zavrix 1.0 >> "

fail()
{
    echo "realwindow: FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        timeout 10 import -window root "$build/tests/realwindow-failed.png" 2>/dev/null \
            && echo "realwindow: screen kept in $build/tests/realwindow-failed.png" >&2
    fi
    if [ -s "${work:-/nonexistent}/program.log" ]; then
        echo "realwindow: program output:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}

for tool in Xvfb xdotool import convert timeout; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/deps test installs it)"
done
[ -x "$program" ] || fail "no program at $program"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup()
{
    status=$?
    set +e
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
    wait 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Three photos of different shapes, named in the order the program lists them.
mkdir "$work/photos"
convert -size 640x400 gradient:red-yellow "$work/photos/a.jpg" || fail "cannot make photos"
convert -size 300x500 gradient:blue-cyan "$work/photos/b.png" || fail "cannot make photos"
convert -size 500x500 gradient:green-white "$work/photos/c.jpg" || fail "cannot make photos"

# Xvfb picks a free display itself and writes its number once it accepts clients.
mkdir -p "$build/tests"
rm -f "$shot" "$build/tests/realwindow-failed.png"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited: $(cat "$work/xvfb.log")"
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || fail "Xvfb did not start within 20 s"
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

QT_QPA_PLATFORM=xcb "$program" "$work/photos/a.jpg" >"$work/program.log" 2>&1 &
program_pid=$!

windows=$(timeout 30 xdotool search --sync --onlyvisible --name "Zavrix 1\.0") \
    || fail "no Zavrix window showed within 30 s"
window=$(echo "$windows" | head -n 1)

# The title is the prefix and the path exactly as given.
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

expect_title "$work/photos/a.jpg" "start-up"

# The pointer rests on the main image; keys and the wheel go to the window under it.
timeout 10 xdotool mousemove --window "$window" 300 300 || fail "cannot move the pointer"
timeout 10 xdotool key Right || fail "cannot press Right"
expect_title "$work/photos/b.png" "Right"

# Button 4 is the wheel turned away from the user: the next photo.
timeout 10 xdotool click 4 || fail "cannot turn the wheel"
expect_title "$work/photos/c.jpg" "turning the wheel away"

kill -0 "$program_pid" 2>/dev/null || fail "the program exited"
timeout 20 import -window root "$shot" || fail "cannot take the screenshot"
echo "realwindow: title '$title'; screenshot in $shot"
