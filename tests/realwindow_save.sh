#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Saves an avatar on a real X server as a user does: drags a selection on the main canvas,
# double-clicks the 128 preview, types a full path into the save dialog and presses Return.
# The screenshot taken in the middle of the drag stays in the build folder.
# Usage: realwindow_save.sh <zavrix program> <build folder>
set -eu
program=$1
build=$2

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool convert identify import

fail_screenshot "$build/realwindow_save-failed.png"
start_xvfb

# Top to bottom orange to navy: a colour depends on the row alone, so the picture may move
# sideways a little and a point still shows the same colour.
convert -size 1120x1120 gradient:orange-navy "$work/photo.png"
open_photo "$program" "$work/photo.png"

# The main canvas starts at (11,37) inside the window; the 128 preview sits centred in the
# 160-pixel preview column, at the window's bottom right.
left=$((X + 11))
top=$((Y + 37))
wait_painted "$work/before.png" $((left + 200)) $((top + 200))
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
for step in 150,130 200,180 260,220 300,250; do
    xdotool mousemove $((left + ${step%,*})) $((top + ${step#*,}))
    sleep 0.3
done
# The button is still down: screenshots until the veil shows outside the selection.
middrag="$build/realwindow_save_middrag.png"
inside_before=$(pixel "$work/before.png" $((left + 200)) $((top + 200)))
outside_before=$(pixel "$work/before.png" $((left + 450)) $((top + 450)))
veiled()
{
    import -window root "$middrag" || return 1
    outside_during=$(pixel "$middrag" $((left + 450)) $((top + 450)))
    [ "$outside_before" != "$outside_during" ]
}
wait_until "$deadline" veiled || fail "no veil outside the selection mid-drag ($outside_during)"
xdotool mouseup 1

inside_during=$(pixel "$middrag" $((left + 200)) $((top + 200)))
[ "$inside_before" = "$inside_during" ] ||
    fail "the selection is not clear mid-drag: $inside_before became $inside_during"

mkdir "$work/out"
avatar="$work/out/avatar.png"
save_128_preview "$avatar"

read -r format width height <<EOF
$(identify -format '%m %w %h' "$avatar")
EOF
[ "$format" = PNG ] || fail "$avatar is $format, not PNG"
longer=$((width > height ? width : height))
[ "$longer" -eq 128 ] || fail "$avatar is ${width}x$height, not 128 on its longer side"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the save"
echo "PASS: a ${width}x$height PNG saved through the real dialog; mid-drag screenshot: $middrag"
