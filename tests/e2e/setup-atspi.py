# SPDX-License-Identifier: GPL-3.0-or-later
# Accepts SETUP's defaults over the accessibility bus, where no key can be typed (a headless
# Wayland compositor): presses OK in the installation dialog, in the group dialog and in the
# closing message, each by its button's action, as a screen reader's user would.
#   setup-atspi.py
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def children(acc):
    return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count())) if c]


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def find_app(name, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in children(Atspi.get_desktop(0)):
            if app.get_name() == name and app.get_child_count() > 0:
                return app
        pump(0.2)
    return None


def press_ok_in(app, title, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for window in children(app):
            if window.get_name() != title:
                continue
            for acc in descendants(window):
                if acc.get_role() == Atspi.Role.PUSH_BUTTON and acc.get_name() in ("OK", "&OK"):
                    acc.do_action(0)
                    print("pressed OK in " + title)
                    return True
        pump(0.2)
    print("no window " + title + " with an OK button")
    return False


app = find_app("SETUP")
if app is None:
    print("SETUP did not register on the accessibility bus")
    sys.exit(1)
for title in ("Installation", "Program Manager Group Installation", "Information"):
    if not press_ok_in(app, title):
        sys.exit(1)
    pump(1)
sys.exit(0)
