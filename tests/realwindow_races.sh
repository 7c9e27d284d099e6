#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Races between the window and the files it shows, in a real X window on a virtual display:
# a photo replaced by another of the same size and time while the window looked ahead at it;
# a refused photo stepped onto, whose name must not be taken for the photo still on show; and
# quitting while a large photo is decoded, which ends the program at once and quietly. Keeps a
# screenshot as <build>/tests/realwindow_races.png.
# Usage: realwindow_races.sh <program> <build folder>
set -eu

program=${1:?usage: realwindow_races.sh <program> <build folder>}
build=${2:?usage: realwindow_races.sh <program> <build folder>}
shot="$build/tests/realwindow_races.png"

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool import convert identify timeout truncate
[ -x "$program" ] || fail "no program at $program"

# Photos of 2400x1600, large enough to be decoded in the background and looked at ahead, each
# one colour, padded to one length: a check of size and time cannot tell them apart.
mkdir "$work/photos" "$work/out"
convert -size 2400x1600 xc:red -quality 90 "$work/photos/1.jpg" || fail "cannot make photos"
convert -size 2400x1600 xc:blue -quality 90 "$work/photos/2.jpg" || fail "cannot make photos"
convert -size 2400x1600 xc:lime -quality 90 "$work/lime.jpg" || fail "cannot make photos"
length=0
for photo in "$work/photos/1.jpg" "$work/photos/2.jpg" "$work/lime.jpg"; do
    size=$(wc -c <"$photo")
    [ "$size" -le "$length" ] || length=$size
done
for photo in "$work/photos/1.jpg" "$work/photos/2.jpg" "$work/lime.jpg"; do
    truncate -s "$length" "$photo"
done
# 3.jpg: a valid header and half its data.
convert -size 2400x1600 xc:yellow -quality 90 "$work/whole3.jpg" || fail "cannot make photos"
head -c $(($(wc -c <"$work/whole3.jpg") / 2)) "$work/whole3.jpg" >"$work/photos/3.jpg"
# 4.jpg: 24 megapixels, whose whole decode takes a while.
convert -size 600x400 plasma:fractal -resize 6000x4000! -quality 92 "$work/photos/4.jpg" ||
    fail "cannot make photos"

fail_screenshot "$build/tests/realwindow_races-failed.png"
rm -f "$shot"
start_xvfb

start_program env QT_QPA_PLATFORM=xcb "$program" "$work/photos/1.jpg"
find_window 30 "Zavrix 1\.0" "no Zavrix window showed within 30 s"

# The colour of the main image's middle, as "r g b" in 0..255.
centre_colour()
{
    window_geometry
    timeout 20 import -window root "$work/screen.png" || fail "cannot take a screenshot"
    convert "$work/screen.png" -crop "1x1+$((X + 300))+$((Y + 300))" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Waits until the main image shows the colour with these channels high (1) and low (0).
expect_colour()
{
    tries=0
    until colour_is "$(centre_colour)" "$1"; do
        tries=$((tries + 1))
        [ "$tries" -le 50 ] || fail "the main image is ($(centre_colour)) after $2, expected channels $1"
        sleep 0.2
    done
}

# Whether the colour "r g b" has the channels high (1) and low (0) as in the pattern.
colour_is()
{
    n=0
    for value in $1; do
        n=$((n + 1))
        want=$(echo "$2" | cut -c"$n")
        if [ "$want" = 1 ] && [ "$value" -lt 200 ]; then return 1; fi
        if [ "$want" = 0 ] && [ "$value" -gt 60 ]; then return 1; fi
    done
    [ "$n" = 3 ]
}

# Waits for the four avatars beside the stem, each of the colour of the pattern.
expect_avatars()
{
    for side in 48 56 73 128; do
        avatar="$work/out/$1-$side.png"
        # shellcheck disable=SC2016
        timeout 20 sh -c 'until [ -s "$1" ]; do sleep 0.1; done' sh "$avatar" ||
            fail "no file written at $avatar after $3"
        sleep 0.2
        colour=$(convert "$avatar" -crop "1x1+$((side / 2))+$((side / 2))" -depth 8 txt:- |
            sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')
        colour_is "$colour" "$2" || fail "$avatar is ($colour), not of channels $2, after $3"
    done
}

save_all()
{
    focus_window "$window" || fail "the window took no focus before $1"
    timeout 10 xdotool key ctrl+s || fail "cannot press Ctrl+S"
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^save all avatar sizes$' |
        head -n 1) || fail "no save dialog after $1"
    sleep 0.5
    focus_window "$dialog" || fail "the save dialog took no focus after $1"
}

expect_title "$work/photos/1.jpg" "start-up"
expect_colour 100 "start-up"
timeout 10 xdotool mousemove --window "$window" 300 300 || fail "cannot move the pointer"

# The window has looked ahead at 2.jpg by now; another photo takes its place, with its size
# and modification time.
sleep 2
cp "$work/lime.jpg" "$work/photos/2.new"
touch -r "$work/photos/2.jpg" "$work/photos/2.new"
mv "$work/photos/2.new" "$work/photos/2.jpg"
[ "$(wc -c <"$work/photos/2.jpg")" = "$length" ] || fail "the replacement changed the length"
timeout 10 xdotool key Right || fail "cannot press Right"
expect_title "$work/photos/2.jpg" "Right onto the replaced photo"
expect_colour 010 "Right onto the replaced photo"

# What is shown is what is saved.
save_all "the replaced photo"
xdotool key ctrl+a
xdotool type --delay 20 "$work/out/me.png"
xdotool key Return
expect_avatars me 010 "saving the replaced photo"

# The cut 3.jpg is refused: the title goes back to 2.jpg, and a save suggests its name.
focus_window "$window" || fail "the window took no focus back"
timeout 10 xdotool key Right || fail "cannot press Right"
sleep 1
expect_title "$work/photos/2.jpg" "Right onto the cut photo"
expect_colour 010 "Right onto the cut photo"
save_all "the cut photo"
xdotool key Return
expect_avatars 2-avatar 010 "saving after the cut photo"
[ ! -e "$work/out/3-avatar-48.png" ] || fail "the save was named after the refused photo"

# Right onto the 24-megapixel photo, and Ctrl+Q while it is decoded.
focus_window "$window" || fail "the window took no focus back"
before=$(wc -l <"$applog")
timeout 20 import -window root "$shot" || fail "cannot take the screenshot"
timeout 10 xdotool key Right || fail "cannot press Right"
sleep 0.05
timeout 10 xdotool key ctrl+q || fail "cannot press Ctrl+Q"
start=$(date +%s%N)
tries=0
while kill -0 "$app" 2>/dev/null; do
    # A zombie until reaped: ask the process table, not the shell.
    state=$(ps -o stat= -p "$app" 2>/dev/null || true)
    case "$state" in Z* | "") break ;; esac
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || fail "the program still ran 20 s after Ctrl+Q"
    sleep 0.1
done
gone=$((($(date +%s%N) - start) / 1000000))
wait "$app" 2>/dev/null || true
noise=$(tail -n +"$((before + 1))" "$applog" | grep -i 'jpeg\|corrupt' || true)
[ -z "$noise" ] || fail "the stopped decode printed: $noise"
echo "realwindow_races: replaced and refused photos named right; gone ${gone} ms after Ctrl+Q;" \
    "screenshot in $shot"
