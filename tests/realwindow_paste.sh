#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Pastes a picture on a real X server as a user does: another program (xclip, as a browser's
# "Copy Image" or a screenshot tool would) offers a PNG on the clipboard, Ctrl+V shows it, and
# an avatar saved through the real dialog is cut from it.
# Usage: realwindow_paste.sh <zavrix program> <build folder>
set -eu
program=$1
build=$2

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool xclip convert identify import

fail_screenshot "$build/realwindow_paste-failed.png"
start_xvfb

# The photo on show is navy, the pasted picture orange, so the canvas tells which one it shows.
# The pasted one is as large as a screenshot of a large screen, with a noisy band at its top:
# megabytes of PNG that X hands over in pieces, and more pixels than the window decodes on the
# spot, so it is decoded in the background from the data taken at the paste.
convert -size 900x700 xc:navy "$work/IMG_20260301_101010.png"
convert -size 2400x1500 xc:orange \( -size 2400x150 xc:gray +noise Random \) \
    -geometry +0+0 -composite -depth 8 "$work/copied.png"
open_photo "$program" "$work/IMG_20260301_101010.png"

# The main canvas starts at (11,37) inside the window.
left=$((X + 11))
top=$((Y + 37))
wait_painted "$work/before.png" $((left + 200)) $((top + 200))
shown_before=$(patch "$work/before.png" $((left + 200)) $((top + 200)))

# Held by xclip, in the foreground, until the test ends; the program asks it for the data.
xclip -quiet -selection clipboard -t image/png -i "$work/copied.png" >"$work/xclip.log" 2>&1 &
register $!
offered()
{
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png
}
wait_until "$deadline" offered || fail "xclip offers no image/png on the clipboard"

focus_window "$window" || fail "the window took no focus"
xdotool key ctrl+v
expect_title "Clipboard" "Ctrl+V"

pasted()
{
    import -window root "$work/after.png" 2>/dev/null || return 1
    shown_after=$(patch "$work/after.png" $((left + 200)) $((top + 200)))
    [ "$shown_after" != "$shown_before" ]
}
wait_until "$deadline" pasted || fail "the canvas still shows $shown_before after Ctrl+V"
expected=$(pixel "$work/copied.png" 1200 750)

mkdir "$work/out"
avatar="$work/out/avatar.png"
save_128_preview "$avatar"

read -r format width height <<EOF2
$(identify -format '%m %w %h' "$avatar")
EOF2
[ "$format" = PNG ] || fail "$avatar is $format, not PNG"
# No selection: the whole 2400x1500 picture, fitted into 128x128.
[ "${width}x$height" = 128x80 ] || fail "$avatar is ${width}x$height, not 128x80"
saved=$(pixel "$avatar" 64 40)
# Scaling may round a channel by a step or two.
near=$(convert xc:"$saved" xc:"$expected" -compose difference -composite \
    -format '%[fx:max(r,max(g,b)) < 0.02]' info:)
[ "$near" = 1 ] || fail "the avatar shows $saved, the pasted picture $expected"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the paste or the save"
echo "PASS: a pasted ${expected} picture titled Clipboard, saved as a ${width}x$height PNG"
