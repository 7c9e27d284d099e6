#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the program in a real X window with Qt's AT-SPI bridge on a private session bus, and
# reads and drives it there as a screen reader would (accessibility.py).
# Usage: accessibility.sh <program> <build folder>
set -eu

program=${1:?usage: accessibility.sh <program> <build folder>}
build=${2:?usage: accessibility.sh <program> <build folder>}

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb dbus-run-session timeout import
# The system's Python, which holds the bindings, not one a version manager puts first.
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || {
    echo "SKIP: python3-pyatspi is missing (scripts/deps test installs it)"
    exit 77
}
[ -x "$program" ] || fail "no program at $program"
fail_screenshot "$build/tests/accessibility-failed.png"
start_xvfb

# One private session bus for the program, the accessibility bus it starts and the reader.
script=$(dirname "$0")/accessibility.py
timeout 120 dbus-run-session -- sh -c '
    # No program to hand a web page to (xdg-open, a browser): the web buttons say so.
    env PATH=/nonexistent QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$2" 2>&1 &
    app=$!
    status=0
    "$3" "$4" zavrix || status=$?
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    exit "$status"
' accessibility "$program" "$applog" "$python" "$script" || fail "the tree was not as expected"
