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

for tool in Xvfb xdotool convert identify import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing (scripts/deps test installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    for pid in $app $xvfb; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ ! -s "$work/app.log" ] || sed 's/^/zavrix: /' "$work/app.log" >&2
    exit 1
}

pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# Xvfb picks a free display and writes its number to descriptor 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
timeout 20 sh -c 'until [ -s "$1" ]; do sleep 0.1; done' sh "$work/display" ||
    fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY

# Top to bottom orange to navy: a colour depends on the row alone, so the picture may move
# sideways a little and a point still shows the same colour.
convert -size 1120x1120 gradient:orange-navy "$work/photo.png"
(cd "$work" && exec env -u QT_QPA_PLATFORM "$program" "$work/photo.png") >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'photo\.png' | head -n 1) ||
    fail "the window with the photo never showed"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

# The main canvas starts at (11,37) inside the window; the 128 preview sits centred in the
# 160-pixel preview column, at the window's bottom right.
left=$((X + 11))
top=$((Y + 37))
import -window root "$work/before.png"
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
for step in 150,130 200,180 260,220 300,250; do
    xdotool mousemove $((left + ${step%,*})) $((top + ${step#*,}))
    sleep 0.3
done
middrag="$build/realwindow_save_middrag.png"
import -window root "$middrag"
xdotool mouseup 1

inside_before=$(pixel "$work/before.png" $((left + 200)) $((top + 200)))
inside_during=$(pixel "$middrag" $((left + 200)) $((top + 200)))
outside_before=$(pixel "$work/before.png" $((left + 450)) $((top + 450)))
outside_during=$(pixel "$middrag" $((left + 450)) $((top + 450)))
[ "$inside_before" = "$inside_during" ] ||
    fail "the selection is not clear mid-drag: $inside_before became $inside_during"
[ "$outside_before" != "$outside_during" ] ||
    fail "no veil outside the selection mid-drag ($outside_during)"

xdotool mousemove $((X + WIDTH - 11 - 80)) $((Y + HEIGHT - 11 - 64)) click --repeat 2 --delay 100 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^save an image file$' | head -n 1) ||
    fail "no save dialog after the double click on the 128 preview"
timeout 10 xdotool windowfocus --sync "$dialog" || fail "the save dialog took no focus"
mkdir "$work/out"
avatar="$work/out/avatar.png"
xdotool type --delay 20 "$avatar"
xdotool key Return
timeout 20 sh -c 'until [ -s "$1" ]; do sleep 0.1; done' sh "$avatar" ||
    fail "no file written at $avatar"
sleep 0.5

read -r format width height <<EOF
$(identify -format '%m %w %h' "$avatar")
EOF
[ "$format" = PNG ] || fail "$avatar is $format, not PNG"
longer=$((width > height ? width : height))
[ "$longer" -eq 128 ] || fail "$avatar is ${width}x$height, not 128 on its longer side"
kill -0 "$app" 2>/dev/null || fail "zavrix ended during the save"
echo "PASS: a ${width}x$height PNG saved through the real dialog; mid-drag screenshot: $middrag"
