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
drawn="$work/drawn.png"
wait_painted "$drawn" $((left + 50)) $((top + 150))
before_drawing=$(pixel "$drawn" $((left + 50)) $((top + 150)))
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
for step in 130,130 170,170 200,200; do
    xdotool mousemove $((left + ${step%,*})) $((top + ${step#*,}))
    sleep 0.2
done
xdotool mouseup 1
# Once the selection is drawn the veil covers the photo outside it.
drawn_shows_selection()
{
    import -window root "$drawn" || return 1
    [ "$(pixel "$drawn" $((left + 50)) $((top + 150)))" != "$before_drawing" ]
}
wait_until "$deadline" drawn_shows_selection || fail "no veil outside the drawn selection"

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
moved="$build/realwindow_saveall_moved.png"
# Inside the first selection the veil is back; inside the moved one the blue shows clear.
first_place=$(pixel "$drawn" $((left + 150)) $((top + 150)))
left_first_place()
{
    import -window root "$moved" || return 1
    [ "$(pixel "$moved" $((left + 150)) $((top + 150)))" != "$first_place" ]
}
wait_until "$deadline" left_first_place || fail "the selection did not leave its first place"
shows_blue()
{
    [ "$(pixel "$moved" $((left + 450)) $((top + 150)))" = "srgb(0,0,255)" ] && return 0
    import -window root "$moved"
    return 1
}
wait_until "$deadline" shows_blue || fail "the moved selection does not show the blue half clear"

# The menu is a window of its own; keys sent before it is on screen would go to the main window.
another_window()
{
    [ -n "$(other_windows)" ]
}
# X, Y, WIDTH and HEIGHT come from window_geometry.
# shellcheck disable=SC2153
xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) click 3
wait_until "$deadline" another_window || fail "no menu on the right button over the 128 preview"
menu="$build/realwindow_saveall_menu.png"
import -window root "$menu"
# The second entry is "Save All Sizes…".
xdotool key Down Down Return
dialog=$(timeout "$deadline" xdotool search --sync --onlyvisible --name '^save all avatar sizes$' |
    head -n 1) || fail "no save dialog from the preview's menu"
# The dialog is mapped a moment before it takes keys; typed too early, the name goes astray.
focus_window "$dialog" || fail "the save dialog took no focus; windows of that name: $(xdotool \
    search --onlyvisible --name '^save all avatar sizes$' | tr '\n' ' ')"
xdotool key ctrl+a
xdotool type --delay 20 "$work/out/me.png"
xdotool key Return

for size in 48 56 73 128; do
    avatar="$work/out/me-$size.png"
    wait_until "$deadline" test -s "$avatar" || fail "no file written at $avatar"
done
# The four are written in one go; had the chosen name been written too, it would be by now.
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
# Settings reach the disk a moment after they change.
wait_until "$deadline" grep -q 'lastSave' "$work/config/zavrix/zavrix.conf" ||
    fail "the folder of the save was not remembered"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the save"

# A preview dragged onto the main canvas is an avatar on its way out, not a photo to open.
title=$(xdotool getwindowname "$window")
xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) mousedown 1
for step in 10 30 100 300 500; do
    xdotool mousemove $((X + WIDTH - 11 - 80 - step)) $((Y + HEIGHT - 11 - 64 - step / 2))
    sleep 0.2
done
# The dragged picture follows the pointer in a window of its own.
wait_until "$deadline" another_window || fail "no picture follows the drag from the 128 preview"
xdotool mouseup 1
# The drag is over, and its drop handled, once its picture has left the screen.
drag_over()
{
    [ -z "$(other_windows)" ]
}
wait_until "$deadline" drag_over || fail "the dragged picture stayed on screen"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the drag"
[ "$(xdotool getwindowname "$window")" = "$title" ] ||
    fail "the dragged avatar was opened as a photo: $(xdotool getwindowname "$window")"
echo "PASS: four blue avatars of 48, 56, 73 and 128 pixels; screenshots: $moved $menu"
