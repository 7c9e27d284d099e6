# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the running program's tree through AT-SPI, as a screen reader does: the names and roles
# of the main image, the previews and the four icon buttons; then presses the settings button
# through its action and closes the dialog that opens by pressing its CANCEL button the same way;
# then presses the donate button, which finds no browser, and reads the alert that says so.
# Usage: accessibility.py <application name>
import sys
import time

import pyatspi


def fail(message):
    print("accessibility: FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    fail(what + " did not show within %d s" % seconds)


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for child in node:
        yield from walk(child, depth + 1)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def named(app, name, role):
    for node in walk(app):
        if node.name == name and node.getRole() == role:
            return node
    return None


def press(node, what):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "press" not in [n.lower() for n in names]:
        fail("%s offers no press action, only %s" % (what, names))
    actions.doAction([n.lower() for n in names].index("press"))


app = wait_for("the application " + sys.argv[1], lambda: application(sys.argv[1]))
wait_for("the main image", lambda: next((n for n in walk(app) if n.name == "Main image"), None))

buttons = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
names = sorted(n.name for n in buttons)
for expected in ("settings", "help", "donate"):
    if expected not in names:
        fail("no push button named %r; push buttons: %s" % (expected, names))
if not any(n.startswith("goto ") for n in names):
    fail("no push button for the web site; push buttons: %s" % names)
for name in ("Free preview", "48 by 48 avatar preview", "128 by 128 avatar preview"):
    if not any(n.name == name for n in walk(app)):
        fail("nothing named %r in the tree" % name)
print("accessibility: push buttons " + ", ".join(names))

press(named(app, "settings", pyatspi.ROLE_PUSH_BUTTON), "the settings button")
dialog = wait_for("the settings dialog", lambda: named(app, "Settings", pyatspi.ROLE_DIALOG))
cancel = wait_for("the dialog's CANCEL button",
                  lambda: named(dialog, "CANCEL", pyatspi.ROLE_PUSH_BUTTON))
press(cancel, "the CANCEL button")
wait_for("the settings dialog closing", lambda: named(app, "Settings", pyatspi.ROLE_DIALOG) is None
         and "closed")
print("accessibility: pressed settings and CANCEL through their actions")

# With no browser to start, the donate button's press brings a message, read out as an alert.
press(named(app, "donate", pyatspi.ROLE_PUSH_BUTTON), "the donate button")
alert = wait_for("an alert about the browser", lambda: next(
    (n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT
     and n.name.startswith("No web browser could be started")), None))
print("accessibility: alert " + alert.name)
