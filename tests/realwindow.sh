#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the program in a real X window on a virtual display: starts it with a photo, checks the
# window's class against the desktop entry and the window title, steps on with the Right key
# and with the wheel over the main image, and keeps a screenshot as <build>/tests/realwindow.png.
# Usage: realwindow.sh <program> <build folder>
set -eu

program=${1:?usage: realwindow.sh <program> <build folder>}
build=${2:?usage: realwindow.sh <program> <build folder>}
shot="$build/tests/realwindow.png"

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool xprop import convert timeout
[ -x "$program" ] || fail "no program at $program"

# Three photos of different shapes, named in the order the program lists them.
mkdir "$work/photos"
convert -size 640x400 gradient:red-yellow "$work/photos/a.jpg" || fail "cannot make photos"
convert -size 300x500 gradient:blue-cyan "$work/photos/b.png" || fail "cannot make photos"
convert -size 500x500 gradient:green-white "$work/photos/c.jpg" || fail "cannot make photos"

fail_screenshot "$build/tests/realwindow-failed.png"
rm -f "$shot"
start_xvfb

start_program env QT_QPA_PLATFORM=xcb "$program" "$work/photos/a.jpg"
find_window "$deadline" "Zavrix 1\.0" "no Zavrix window showed within $deadline s"

# The desktop ties the window to its entry by the class of its WM_CLASS, which must be the
# entry's StartupWMClass.
entry=$(ls "$(dirname "$0")"/../res/*.desktop)
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wmclass" ] || fail "$entry names no StartupWMClass"
classes=$(timeout 10 xprop -id "$window" WM_CLASS) || fail "cannot read WM_CLASS"
case "$classes" in
*", \"$wmclass\"") ;;
*) fail "WM_CLASS is $classes, the desktop entry expects \"$wmclass\"" ;;
esac

# The title is the prefix and the path exactly as given.
expect_title "$work/photos/a.jpg" "start-up"

# The pointer rests on the main image; keys and the wheel go to the window under it.
timeout 10 xdotool mousemove --window "$window" 300 300 || fail "cannot move the pointer"
timeout 10 xdotool key Right || fail "cannot press Right"
expect_title "$work/photos/b.png" "Right"

# Button 4 is the wheel turned away from the user: the next photo.
timeout 10 xdotool click 4 || fail "cannot turn the wheel"
expect_title "$work/photos/c.jpg" "turning the wheel away"

kill -0 "$app" 2>/dev/null || fail "the program exited"
timeout 20 import -window root "$shot" || fail "cannot take the screenshot"
echo "realwindow: title '$title'; screenshot in $shot"
