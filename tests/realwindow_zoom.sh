#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Zooms into a small detail of a photo on a real X server with Ctrl and the wheel, draws a
# selection around the detail, saves the 128 avatar through the save dialog and checks that the
# file shows the detail filling it. Then the plain wheel steps to the next photo, fitted again.
# The zoomed screenshot stays in the build folder.
# Usage: realwindow_zoom.sh <zavrix program> <build folder>
set -eu
program=$1
build=$2

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool convert identify import

fail_screenshot "$build/realwindow_zoom-failed.png"
start_xvfb

# A grey photo as a camera names it, with a 24x24 detail: green on its left half, blue on its
# right. Fitted into the 560-pixel canvas it is under six pixels wide.
convert -size 2400x1800 xc:'#808080' -fill '#00c800' -draw 'rectangle 1500,700 1511,723' \
    -fill '#0000dc' -draw 'rectangle 1512,700 1523,723' -quality 95 "$work/IMG_20260314_101112.jpg"
cp "$work/IMG_20260314_101112.jpg" "$work/IMG_20260314_101113.jpg"
open_photo "$program" "$work/IMG_20260314_101112.jpg"

# The main canvas starts at (11,37) inside the window. The fitted photo is 560x420 at (0,70),
# 0.2333 canvas pixels to a photo pixel: the detail's middle is at (353,236).
left=$((X + 11))
top=$((Y + 37))
wait_painted "$work/before.png" $((left + 100)) $((top + 100))
xdotool mousemove $((left + 353)) $((top + 236))
sleep 0.3
# Fifteen notches in, more than the 4 screen pixels to a photo pixel that the zoom stops at.
xdotool keydown ctrl
xdotool click --repeat 15 --delay 60 4
xdotool keyup ctrl

# The detail, 96 pixels across now, sits under the pointer: find its box on the screen, by its
# colour against the grey.
zoomed="$build/realwindow_zoom_zoomed.png"
detail_box()
{
    import -window root "$zoomed" 2>/dev/null || return 1
    box=$(convert "$zoomed" -crop "560x560+$left+$top" +repage -colorspace HSL -channel G \
        -separate +channel -threshold 50% -format '%@' info:) || return 1
    width=${box%%x*}
    [ "$width" -ge 90 ] && [ "$width" -le 100 ]
}
wait_until "$deadline" detail_box || fail "the detail did not grow to about 96 pixels: $box"
rest=${box#*x}
height=${rest%%+*}
rest=${rest#*+}
box_x=${rest%%+*}
box_y=${rest#*+}
if [ "$height" -lt 90 ] || [ "$height" -gt 100 ]; then
    fail "the zoomed detail is $box"
fi
kill -0 "$app" 2>/dev/null || fail "zavrix ended while zooming"
title=$(xdotool getwindowname "$window")
[ "$title" = "$prefix$work/IMG_20260314_101112.jpg" ] || fail "Ctrl+wheel stepped to '$title'"

# Corner to corner of the detail: its edges as coordinates, the far ones one past its pixels.
xdotool mousemove $((left + box_x)) $((top + box_y)) mousedown 1
xdotool mousemove $((left + box_x + width / 2)) $((top + box_y + height / 2))
sleep 0.2
xdotool mousemove $((left + box_x + width)) $((top + box_y + height))
sleep 0.3
xdotool mouseup 1
sleep 0.3

mkdir "$work/out"
avatar="$work/out/detail.png"
save_128_preview "$avatar"

read -r format avatar_width avatar_height <<EOF2
$(identify -format '%m %w %h' "$avatar")
EOF2
[ "$format" = PNG ] || fail "$avatar is $format, not PNG"
if [ "$avatar_width" -ne 128 ] || [ "$avatar_height" -ne 128 ]; then
    fail "$avatar is ${avatar_width}x$avatar_height, not 128x128"
fi
# The detail fills the avatar: green on the left half, blue on the right, no grey at the edges.
channels()
{
    convert "$avatar" -format "%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]" info:
}
is_green()
{
    read -r r g b <<EOF2
$(channels "$1" "$2")
EOF2
    if [ "$g" -lt 150 ] || [ "$r" -gt 80 ] || [ "$b" -gt 80 ]; then
        fail "($1,$2) of $avatar is $r,$g,$b, not the detail's green"
    fi
}
is_blue()
{
    read -r r g b <<EOF2
$(channels "$1" "$2")
EOF2
    if [ "$b" -lt 150 ] || [ "$r" -gt 80 ] || [ "$g" -gt 80 ]; then
        fail "($1,$2) of $avatar is $r,$g,$b, not the detail's blue"
    fi
}
for y in 12 64 115; do
    is_green 12 "$y"
    is_green 50 "$y"
    is_blue 78 "$y"
    is_blue 115 "$y"
done

# The plain wheel still steps through the folder, and the next photo comes fitted.
focus_window "$window" || fail "the window did not take the focus back"
xdotool mousemove $((left + 353)) $((top + 236)) click 5
expect_title "$work/IMG_20260314_101113.jpg" "the plain wheel over the zoomed canvas"
fitted()
{
    import -window root "$work/next.png" 2>/dev/null || return 1
    # Around the detail's fitted place only: the size text beside the selection is green too.
    box=$(convert "$work/next.png" -crop "60x60+$((left + 323))+$((top + 206))" +repage \
        -colorspace HSL -channel G \
        -separate +channel -threshold 50% -format '%@' info:) || return 1
    width=${box%%x*}
    [ "$width" -ge 3 ] && [ "$width" -le 8 ]
}
wait_until "$deadline" fitted || fail "the next photo is not fitted: its detail is $box"
kill -0 "$app" 2>/dev/null || fail "zavrix ended"
echo "PASS: zoomed to the detail, saved it as a 128x128 avatar; zoomed screenshot: $zoomed"
