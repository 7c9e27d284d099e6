#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Adjusts a selection and saves every avatar size on a real X server, as a user does: draws a
# selection on the red half of the photo, moves it with Ctrl held onto the blue half, opens the
# 128 preview's menu with the right button, picks "Save All Sizes…", types a name and presses
# Return. The four files must be squares of 48, 56, 73 and 128 pixels, all blue. Screenshots of
# the moved selection and of the open menu stay in the build folder.
# Usage: realwindow_saveall.sh <zavrix program> <build folder>
set -eu
program=$1
build=$2

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool convert identify import

fail_screenshot "$build/realwindow_saveall-failed.png"
start_xvfb

# Red on the left, blue on the right: where the selection sits shows in the avatars' colour.
convert -size 560x1120 xc:red -size 560x1120 xc:blue +append "$work/photo.png"
mkdir "$work/config" "$work/out"
open_photo "$program" "$work/photo.png"

# The main canvas starts at (11,37) inside the window.
left=$((X + 11))
top=$((Y + 37))
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
for step in 130,130 170,170 200,200; do
    xdotool mousemove $((left + ${step%,*})) $((top + ${step#*,}))
    sleep 0.2
done
xdotool mouseup 1
sleep 0.3
drawn="$work/drawn.png"
import -window root "$drawn"

# With Ctrl held a press inside the selection moves it, here 300 pixels to the right.
xdotool mousemove $((left + 150)) $((top + 150)) keydown ctrl
sleep 0.2
xdotool mousedown 1
for x in 200 300 400 450; do
    xdotool mousemove $((left + x)) $((top + 150))
    sleep 0.2
done
xdotool mouseup 1
xdotool keyup ctrl
sleep 0.3
moved="$build/realwindow_saveall_moved.png"
import -window root "$moved"

# Inside the first selection the veil is back; inside the moved one the blue shows clear.
[ "$(pixel "$moved" $((left + 150)) $((top + 150)))" != "$(pixel "$drawn" $((left + 150)) $((top + 150)))" ] ||
    fail "the selection did not leave its first place"
[ "$(pixel "$moved" $((left + 450)) $((top + 150)))" = "srgb(0,0,255)" ] ||
    fail "the moved selection does not show the blue half clear"

# X, Y, WIDTH and HEIGHT come from window_geometry.
# shellcheck disable=SC2153
xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) click 3
sleep 0.5
menu="$build/realwindow_saveall_menu.png"
import -window root "$menu"
# The second entry is "Save All Sizes…".
xdotool key Down Down Return
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^save all avatar sizes$' | head -n 1) ||
    fail "no save dialog from the preview's menu"
# The dialog is mapped a moment before it takes keys; typed too early, the name goes astray.
sleep 0.5
focus_window "$dialog" || fail "the save dialog took no focus"
xdotool key ctrl+a
xdotool type --delay 20 "$work/out/me.png"
xdotool key Return

for size in 48 56 73 128; do
    avatar="$work/out/me-$size.png"
    # shellcheck disable=SC2016
    timeout 20 sh -c 'until [ -s "$1" ]; do sleep 0.1; done' sh "$avatar" ||
        fail "no file written at $avatar"
done
sleep 0.5
[ ! -e "$work/out/me.png" ] || fail "the chosen name itself was written"
for size in 48 56 73 128; do
    avatar="$work/out/me-$size.png"
    read -r format width height <<EOF
$(identify -format '%m %w %h' "$avatar")
EOF
    [ "$format" = PNG ] || fail "$avatar is $format, not PNG"
    [ "${width}x$height" = "${size}x$size" ] ||
        fail "$avatar is ${width}x$height, not ${size}x$size"
    for point in "1 1" "$((size / 2)) $((size / 2))" "$((size - 2)) $((size - 2))"; do
        # shellcheck disable=SC2086
        colour=$(pixel "$avatar" $point)
        [ "$colour" = "srgb(0,0,255)" ] || fail "$avatar is $colour at $point, not blue"
    done
done
grep -q 'lastSave' "$work/config/zavrix/zavrix.conf" ||
    fail "the folder of the save was not remembered"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the save"

# A preview dragged onto the main canvas is an avatar on its way out, not a photo to open.
title=$(xdotool getwindowname "$window")
xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) mousedown 1
for step in 10 30 100 300 500; do
    xdotool mousemove $((X + WIDTH - 11 - 80 - step)) $((Y + HEIGHT - 11 - 64 - step / 2))
    sleep 0.2
done
xdotool mouseup 1
sleep 1
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the drag"
[ "$(xdotool getwindowname "$window")" = "$title" ] ||
    fail "the dragged avatar was opened as a photo: $(xdotool getwindowname "$window")"
echo "PASS: four blue avatars of 48, 56, 73 and 128 pixels; screenshots: $moved $menu"
