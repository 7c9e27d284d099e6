#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the program in a real X window at the screen scales 1, 1.5 and 2, draws a selection and
# keeps a screenshot of each as <build>/tests/realwindow_scale-<scale>.png, to look at how sharp
# the canvases are. Checks that the window grows with the scale and that the main image shows
# the photo's fine detail at device pixels at scale 2.
# Usage: realwindow_scales.sh <program> <build folder>
set -eu

program=${1:?usage: realwindow_scales.sh <program> <build folder>}
build=${2:?usage: realwindow_scales.sh <program> <build folder>}

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool import convert timeout
[ -x "$program" ] || fail "no program at $program"

# A photo of stripes two pixels wide, red and white. The main image shows it at 1/4 (560 of
# 2240 across) in canvas pixels, where the stripes blur to pink, and at 1/2 in device pixels at
# scale 2, where every other device pixel is red: sharp only if drawn in device pixels.
convert -size 4x1 xc:red -fill white -draw "point 2,0" -draw "point 3,0" "$work/tile.png" \
    && convert -size 2240x1680 "tile:$work/tile.png" "$work/stripes.png" \
    || fail "cannot make the photo"

mkdir -p "$build/tests"
fail_screenshot "$build/tests/realwindow_scales-failed.png"
# Room for the whole window at scale 2, previews included.
xvfb_screen=2048x1536x24
start_xvfb

width1=""
for scale in 1 1.5 2; do
    shot="$build/tests/realwindow_scale-$scale.png"
    rm -f "$shot"
    start_program env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" "$work/stripes.png"
    find_window "$deadline" "Zavrix 1\.0 >> .*stripes" \
        "no Zavrix window showed the photo within $deadline s at scale $scale"
    window_stays_now=""
    wait_until "$deadline" window_stays || fail "the window kept moving at scale $scale"
    window_geometry
    [ -n "$width1" ] || width1=$WIDTH
    # The window is laid out in canvas pixels, so its screen size follows the scale.
    expected=$(awk "BEGIN { printf \"%d\", $width1 * $scale }")
    [ $((WIDTH - expected)) -le 4 ] && [ $((expected - WIDTH)) -le 4 ] \
        || fail "window is $WIDTH wide at scale $scale, expected about $expected"

    # A selection over part of the photo, so that the previews show a cut; drawn once the
    # photo is on screen.
    s() { awk "BEGIN { printf \"%d\", $1 * $scale }"; }
    x=$((X + $(s 100)))
    y=$((Y + $(s 420)))
    wait_painted "$shot" "$x" "$y"
    timeout "$deadline" xdotool mousemove --window "$window" "$(s 150)" "$(s 200)" mousedown 1 \
        mousemove --window "$window" "$(s 300)" "$(s 330)" \
        mousemove --window "$window" "$(s 320)" "$(s 350)" mouseup 1 \
        || fail "cannot drag at scale $scale"
    # The selection is on screen once the photo inside it and the veiled photo outside it,
    # each averaged over a patch, differ.
    # Left of the selection, under the veil: the stripes' green is 127 (red) or 255 (white).
    green_row() {
        convert "$shot" -crop "8x1+$x+$y" -depth 8 txt:- \
            | sed -n 's/.*(\([0-9]*\),\([0-9]*\),.*/\2/p' | tr '\n' ' '
    }
    sharp() {
        changes=0
        last=""
        for green in $row; do
            if [ -n "$last" ] && { [ $((green - last)) -gt 60 ] || [ $((last - green)) -gt 60 ]; }; then
                changes=$((changes + 1))
            fi
            last=$green
        done
        [ "$changes" -ge 4 ]
    }
    row=""
    settled() {
        timeout "$deadline" import -window root "$shot" || fail "cannot take the screenshot"
        [ "$(patch "$shot" $((X + $(s 235))) $((Y + $(s 275))))" != "$(patch "$shot" "$x" "$y")" ] || return 1
        # At scale 2 the photo's detail shows at device pixels once the sharp picture has
        # replaced the first, quick one.
        [ "$scale" = 2 ] || return 0
        row=$(green_row)
        sharp
    }
    if ! wait_until "$deadline" settled; then
        [ "$scale" != 2 ] || [ -z "$row" ] \
            || fail "the photo's stripes are blurred at scale 2: green values $row"
        fail "no selection on screen at scale $scale"
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    echo "realwindow_scales: scale $scale, window $WIDTH wide; screenshot in $shot"
done
