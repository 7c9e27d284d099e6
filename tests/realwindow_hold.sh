#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Holds Right in a folder of large photos, in a real X window on a virtual display, the way key
# repeat sends it (a press every 33 ms), and checks that the window settles on the photo the
# keys reached: its title, and its colour on the main image. Keeps a screenshot as
# <build>/tests/realwindow_hold.png.
# Usage: realwindow_hold.sh <program> <build folder>
set -eu

program=${1:?usage: realwindow_hold.sh <program> <build folder>}
build=${2:?usage: realwindow_hold.sh <program> <build folder>}
shot="$build/tests/realwindow_hold.png"

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool import convert timeout
[ -x "$program" ] || fail "no program at $program"

# Five 12-megapixel photos, each one colour, so that the screen tells which one is shown; large
# enough to be decoded in the background.
mkdir "$work/photos"
colours="red lime blue yellow magenta"
i=0
for colour in $colours; do
    convert -size 4000x3000 "xc:$colour" -quality 90 "$work/photos/p$i.jpg" \
        || fail "cannot make photos"
    i=$((i + 1))
done

fail_screenshot "$build/tests/realwindow_hold-failed.png"
rm -f "$shot"
start_xvfb

start_program env QT_QPA_PLATFORM=xcb "$program" "$work/photos/p0.jpg"
find_window "$deadline" "Zavrix 1\.0" "no Zavrix window showed within $deadline s"

# The colour of the main image's middle, as "r g b" in 0..255.
centre_colour()
{
    window_geometry
    timeout "$deadline" import -window root "$work/screen.png" || fail "cannot take a screenshot"
    convert "$work/screen.png" -crop "1x1+$((X + 300))+$((Y + 300))" -depth 8 txt:- \
        | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Whether the main image shows the colour with these channels high (1) and low (0).
shows_colour()
{
    rgb=$(centre_colour)
    n=0
    for value in $rgb; do
        n=$((n + 1))
        want=$(echo "$1" | cut -c"$n")
        if [ "$want" = 1 ] && [ "$value" -lt 200 ]; then return 1; fi
        if [ "$want" = 0 ] && [ "$value" -gt 60 ]; then return 1; fi
    done
    [ "$n" = 3 ]
}

expect_colour()
{
    wait_until "$deadline" shows_colour "$1" \
        || fail "the main image is ($rgb) after $2, expected channels $1"
}

expect_title "$work/photos/p0.jpg" "start-up"
expect_colour 100 "start-up"

timeout 10 xdotool mousemove --window "$window" 300 300 || fail "cannot move the pointer"
# Twelve presses 33 ms apart: 12 steps from p0 in a folder of five land on p2 (blue).
timeout 30 xdotool key --delay 33 --repeat 12 Right || fail "cannot press Right"
expect_title "$work/photos/p2.jpg" "twelve quick presses of Right"
expect_colour 001 "twelve quick presses of Right"

kill -0 "$app" 2>/dev/null || fail "the program exited"
cp "$work/screen.png" "$shot"
echo "realwindow_hold: settled on '$title' ($rgb); screenshot in $shot"
