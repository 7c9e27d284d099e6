#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Works the settings and help dialogs of the real program on a real X server (Xvfb), with the
# real pointer and keyboard: realwindow_dialogs.sh <zavrix> <build folder>
# Screenshots are kept in <build folder>/realwindow. Exits 77 (skipped) without the tools.
set -eu

program=$1
shots=$2/realwindow

# shellcheck source-path=SCRIPTDIR source=xsession.sh
. "$(dirname "$0")/xsession.sh"
require_tools Xvfb xdotool xprop import convert compare

fail_screenshot "$shots/failed.png"
start_xvfb
unset QT_QPA_PLATFORM WAYLAND_DISPLAY || true

# A plain grey photo, so that the only orange and green in the window are the icon buttons.
convert -size 800x600 xc:gray45 "$work/grey.png"
rm -f "$shots"/*.png

start_program "$program" "$work/grey.png"

# Prints the id of the visible window whose title matches the pattern, waiting up to $deadline.
window() {
    timeout "$deadline" sh -c "until xdotool search --onlyvisible --name '$1' 2>/dev/null; do
        sleep 0.1; done" | head -n 1
}
gone() {
    timeout "$deadline" sh -c "while xdotool search --onlyvisible --name '$1' >/dev/null 2>&1; do
        sleep 0.1; done"
}
alive() {
    kill -0 "$app" 2>/dev/null || fail "the program ended"
}
# Screenshots window $1 into $2 until the rest of the arguments, a command, accepts the
# picture: the window may be mapped before its first paint is on screen. Gives up after
# $deadline.
accepted_shot() {
    import -window "$1" "$2" 2>/dev/null || return 1
    shift 2
    "$@"
}
shoot() {
    wait_until "$deadline" accepted_shot "$@"
}
# Whether picture $1 has a pixel of exactly colour $2.
has_colour() {
    [ "$(convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:maxima]' \
        info:)" = 1 ]
}
# The check box of the first setting, cut out of a screenshot of the settings dialog.
smooth_box() {
    convert "$1" -crop 40x50+0+0 +repage "$2"
}
same() {
    compare -metric AE "$1" "$2" null: 2>/dev/null
}

main=$(window 'Zavrix 1\.0 >> ')
[ -n "$main" ] || fail "no main window"

# The button row sits above the main image. Find the orange web-site tile and the green help
# bubble in the top strip; the four buttons are evenly spaced, so the cog is two thirds of the
# way from the first to the last.
find_buttons() {
    convert "$1" -crop 10000x40+0+0 +repage -depth 8 txt:- | awk -F'[ ,:()]+' '
    NR > 1 {
        x = $1; y = $2; r = $3; g = $4; b = $5
        if (r > 200 && g > 80 && g < 190 && b < 90) { o++; if (!ox0 || x < ox0) ox0 = x; if (x > ox1) ox1 = x;
            if (!oy0 || y < oy0) oy0 = y; if (y > oy1) oy1 = y }
        if (g > 150 && r < 130 && b < 130) { h++; if (!hx0 || x < hx0) hx0 = x; if (x > hx1) hx1 = x;
            if (!hy0 || y < hy0) hy0 = y; if (y > hy1) hy1 = y }
    }
    END {
        if (o < 20 || h < 20) exit 1
        wx = (ox0 + ox1) / 2; hx = (hx0 + hx1) / 2; cy = (oy0 + oy1 + hy0 + hy1) / 4
        printf "website=%d help=%d settings=%d row=%d\n", wx, hx, wx + (hx - wx) * 2 / 3, cy
    }' >"$work/buttons"
}
shoot "$main" "$shots/main.png" find_buttons "$shots/main.png" \
    || fail "icon buttons not found on screen"
website="" settings="" help="" row=""
# shellcheck disable=SC1091
. "$work/buttons"
echo "buttons: web site x=$website, settings x=$settings, help x=$help, row y=$row"

# The window's opacity as the window manager would read it: 0.7 is 3006477107 of 4294967295;
# fully opaque is that maximum or no property at all.
opacity() {
    xprop -id "$main" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p'
}
# The program sets the property a moment after the dialog comes or goes, so both are asked
# until they hold.
opaque() {
    case "$(opacity)" in
        "" | 4294967295) return 0 ;;
        *) return 1 ;;
    esac
}
# 0.7 of full opacity while a dialog is up.
translucent() {
    case "$(opacity)" in
        300647710[0-9]) return 0 ;;
        *) return 1 ;;
    esac
}
expect_translucent() {
    wait_until "$deadline" translucent || fail "main window opacity during $1: '$(opacity)'"
}
expect_opaque() {
    wait_until "$deadline" opaque || fail "main window still translucent after $1: '$(opacity)'"
}

# --- settings: seeded as at start-up, uncheck smoothing, OK ----------------------------------
xdotool mousemove --window "$main" "$settings" "$row" click 1
dialog=$(window '^Settings$')
[ -n "$dialog" ] || fail "no Settings window after clicking the cog"
# The yellow-green labels show once it is painted.
shoot "$dialog" "$shots/settings.png" has_colour "$shots/settings.png" 'rgb(154,205,50)' \
    || fail "the Settings window shows no yellow-green label"
smooth_box "$shots/settings.png" "$work/checked.png"
expect_translucent settings

# The first box's label; clicking it toggles the box.
xdotool mousemove --window "$dialog" 60 20 click 1
changed() {
    smooth_box "$shots/settings-unchecked.png" "$work/unchecked.png"
    ! same "$work/checked.png" "$work/unchecked.png"
}
shoot "$dialog" "$shots/settings-unchecked.png" changed \
    || fail "clicking the label did not change the smoothing box"
focus_window "$dialog" || fail "the Settings window took no focus"
xdotool key Return
gone '^Settings$' || fail "Settings did not close on Return (OK)"
alive
expect_opaque settings

# Opened again, the dialog shows the box as it was left.
xdotool mousemove --window "$main" "$settings" "$row" click 1
dialog=$(window '^Settings$')
[ -n "$dialog" ] || fail "no Settings window the second time"
seeded() {
    smooth_box "$shots/settings-again.png" "$work/again.png"
    same "$work/unchecked.png" "$work/again.png"
}
shoot "$dialog" "$shots/settings-again.png" seeded \
    || fail "the smoothing box was not seeded with the choice made before"
focus_window "$dialog" || fail "the Settings window took no focus the second time"
xdotool key Escape
gone '^Settings$' || fail "Settings did not close on Escape"

# --- help: click the bubble, look, Escape ----------------------------------------------------
alive
xdotool mousemove --window "$main" "$help" "$row" click 1
dialog=$(window '^Help$')
[ -n "$dialog" ] || fail "no Help window after clicking the bubble"
# The page's dark green title shows once it is painted.
shoot "$dialog" "$shots/help.png" has_colour "$shots/help.png" '#166E11' \
    || fail "the Help window shows no page title"
expect_translucent help
focus_window "$dialog" || fail "the Help window took no focus"
xdotool key Escape
gone '^Help$' || fail "Help did not close on Escape"
expect_opaque help

[ -z "$(xdotool search --onlyvisible --name '^(Settings|Help)$' 2>/dev/null)" ] \
    || fail "a dialog is still on screen"
alive
echo "PASS: screenshots in $shots"
