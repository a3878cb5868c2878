#!/usr/bin/python3
"""Drives the running xscreensaver-settings through its accessibility tree, as a user
with the mouse would: picks Quorvane, opens its Settings dialog, sets Balls to 12 and
Gravity to 50, ticks "Show frame rate", saves, and closes the tool."""
import sys
import time

import pyatspi


def log(text):
    print(f"driver: {text}", flush=True)


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(what, find, seconds=30, needed=True):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes under us while widgets come and go
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    if needed:
        sys.exit(f"driver: no {what} after {seconds} s")
    return None


def tool():
    desk = pyatspi.Registry.getDesktop(0)
    for i in range(desk.childCount):
        app = desk.getChildAtIndex(i)
        if app is not None and app.name == "xscreensaver-settings":
            return app
    return None


def window(role, title):
    app = tool()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getRoleName() == role and w.name == title:
            return w
    return None


def find(root, role, name):
    for acc in walk(root):
        if acc.getRoleName() == role and acc.name == name:
            return acc
    return None


def after_label(root, label, role):
    """The first widget of this role after the label, in reading order."""
    seen = False
    for acc in walk(root):
        if acc.getRoleName() == "label" and acc.name == label:
            seen = True
        elif seen and acc.getRoleName() == role:
            return acc
    sys.exit(f"driver: no {role} after the label {label!r}")


def press(button):
    button.queryAction().doAction(0)


def set_value(acc, value):
    acc.queryValue().currentValue = value
    got = acc.queryValue().currentValue
    if abs(got - value) > 1e-6:
        sys.exit(f"driver: the control took {got}, not {value}")


def main_window():
    app = tool()
    if app is None:
        return None
    return next((w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                 if w is not None and w.getRoleName() == "frame"), None)


main = wait_for("settings window", main_window)
# Without a daemon the tool asks whether to launch one.
warning = wait_for("warning", lambda: window("dialog", "Warning"), seconds=5, needed=False)
if warning is not None:
    press(find(warning, "push button", "Cancel"))
    log("dismissed the daemon warning")
cell = wait_for("Quorvane in the list", lambda: find(main, "table cell", "Quorvane"))
table = cell.parent
while table.getRoleName() != "table":
    table = table.parent
table.querySelection().selectChild(cell.getIndexInParent())
wait_for("Quorvane selected", lambda: find(main, "panel", "Quorvane"), seconds=10)
log(f"selected {cell.name}")

press(find(main, "push button", "Settings..."))
dialog = wait_for("Quorvane settings dialog", lambda: window("dialog", "XScreenSaver: Quorvane Settings"))
set_value(after_label(dialog, "Balls", "spin button"), 12)
set_value(after_label(dialog, "Gravity", "slider"), 50)
press(find(dialog, "check box", "Show frame rate"))
command = None
for acc in walk(dialog):
    if acc.getRoleName() == "text":
        command = acc.queryText().getText(0, -1)
log(f"command line shown: {command}")
press(find(dialog, "push button", "Save"))
wait_for("the dialog to close", lambda: None if window("dialog", "XScreenSaver: Quorvane Settings") else True)
log("saved")
