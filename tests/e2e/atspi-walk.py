# SPDX-License-Identifier: GPL-3.0-or-later
# Walks the running calculator as a screen reader does, over the accessibility bus, and drives
# it with real key events (xdotool):
#   atspi-walk.py
# Prints the calculator window's tree (role, name, text) and the Loan dialog's, then checks
# what a screen reader depends on. Exit code 0 when every check holds.
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("CHECK FAILED: " + what)


def pump(seconds):
    # Events reach the listener only while the main context runs.
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def settle(condition, seconds=30):
    # The condition, once it holds, or its last value after the deadline: a calculator slowed
    # by a busy machine reaches it late, never a moment is guessed.
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= end:
            return value
        pump(0.1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)
    pump(0.5)


def children(acc):
    out = []
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def text_of(acc):
    if "Text" not in acc.get_interfaces():
        return None
    return Atspi.Text.get_text(acc, 0, Atspi.Text.get_character_count(acc))


def states(acc):
    s = acc.get_state_set()
    return {name for name, st in (("focused", Atspi.StateType.FOCUSED),
                                  ("focusable", Atspi.StateType.FOCUSABLE),
                                  ("enabled", Atspi.StateType.ENABLED),
                                  ("showing", Atspi.StateType.SHOWING)) if s.contains(st)}


def walk(acc, depth=0, out=None):
    if out is None:
        out = []
    out.append((depth, acc))
    for child in children(acc):
        walk(child, depth + 1, out)
    return out


def describe(depth, acc):
    line = "  " * depth + "%s %r" % (acc.get_role_name(), acc.get_name())
    value = text_of(acc)
    if value is not None and acc.get_role() != Atspi.Role.PUSH_BUTTON:
        line += " text=%r" % value
    st = states(acc)
    if "showing" not in st:
        line += " (hidden)"
    return line


def find_app(name, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_name() == name and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    return None


def window_named(app, name, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for window in children(app):
            if window.get_name() == name and "showing" in states(window):
                return window
        pump(0.2)
    return None


def by_name(tree, name, role=None):
    for _, acc in tree:
        if acc.get_name() == name and (role is None or acc.get_role() == role):
            return acc
    return None


def place(acc):
    return None if acc is None else (acc.get_name(), acc.get_index_in_parent())


def focused(tree):
    for _, acc in tree:
        if "focused" in states(acc):
            return acc
    return None


def main():
    app = find_app("Quantora")
    if app is None:
        print("the calculator never showed up on the accessibility bus")
        return 1
    calc = window_named(app, "Quantora")
    check(calc is not None, "a window named Quantora")
    if calc is None:
        return 1
    check(calc.get_role() == Atspi.Role.FRAME,
          "the calculator window is a frame, not a " + calc.get_role_name())

    tree = walk(calc)
    print("--- calculator window ---")
    for depth, acc in tree:
        print(describe(depth, acc))

    buttons = [acc for _, acc in tree if acc.get_role() == Atspi.Role.PUSH_BUTTON]
    check(len(buttons) == 59, "59 keys, found %d" % len(buttons))
    unnamed = [b for b in buttons if not b.get_name().strip()]
    check(not unnamed, "%d keys without a name" % len(unnamed))
    for name in ("Square root", "Change sign", "Sto", "Loan", "Equals", "Sin", "CE/C", "Trig"):
        check(by_name(tree, name, Atspi.Role.PUSH_BUTTON) is not None, "a key named " + name)
    display = by_name(tree, "Display")
    check(display is not None and display.get_role() in (Atspi.Role.TEXT, Atspi.Role.LABEL),
          "the display reads as text or a label")
    if display is None:
        return 1
    check("enabled" in states(display), "the display is not reported unavailable")
    check(text_of(display) == "0", "the display reads 0 at start, not %r" % text_of(display))

    # The display tells of each change of its value.
    changes = []

    def heard(event):
        if event.source is not None and event.source.get_name() == "Display":
            changes.append(event.type)

    listener = Atspi.EventListener.new(heard)
    listener.register("object:text-changed")
    keys("2", "plus", "3", "Return")
    settle(lambda: text_of(display) == "5")
    shown = text_of(display)
    print("display after 2 + 3 Enter: %r; change events heard: %d" % (shown, len(changes)))
    check(shown == "5", "the display reads 5 after 2 + 3 Enter, not %r" % shown)
    check(len(changes) > 0, "the display announced its changes")
    listener.deregister("object:text-changed")

    # Tab to the Loan key, then Space opens the Loan dialog.
    now = focused(walk(calc))
    for _ in range(60):
        if now is not None and now.get_name() == "Loan":
            break
        before = place(now)
        keys("Tab")
        # One Tab, one step: the next Tab only once this one has moved the focus.
        now = settle(lambda: (lambda f: f if place(f) != before else None)(
            focused(walk(calc)))) or focused(walk(calc))
    print("focus after Tab: %r" % (now.get_name() if now else None))
    check(now is not None and now.get_name() == "Loan", "Tab reaches the Loan key")
    keys("space")
    loan = window_named(app, "Loan")
    check(loan is not None, "Space on the Loan key opens the Loan dialog")
    if loan is not None:
        dialog_tree = walk(loan)
        print("--- Loan dialog ---")
        for depth, acc in dialog_tree:
            print(describe(depth, acc))
        check(loan.get_role() == Atspi.Role.DIALOG, "the Loan dialog is a dialog")
        # What a user reaches: what is shown and takes the focus, and every button.
        reachable = [acc for _, acc in dialog_tree if "showing" in states(acc) and (
            "focusable" in states(acc) or acc.get_role() == Atspi.Role.PUSH_BUTTON)]
        nameless = [acc.get_role_name() for acc in reachable
                    if not acc.get_name().strip() and acc.get_role() != Atspi.Role.SCROLL_BAR]
        check(not nameless, "Loan dialog controls without a name: %s" % nameless)
        for name in ("Solve", "Close", "Help"):
            check(by_name(dialog_tree, name, Atspi.Role.PUSH_BUTTON) is not None,
                  "a %s button in the Loan dialog" % name)
        keys("Escape")
        pump(0.5)

    # Pasting a text that is not a number: the program's conversion error, read from the box
    # as a screen reader reads it, and the display as it was.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"abc", check=True)
    keys("ctrl+v")
    box = settle(lambda: next((w for w in children(app) if w.get_name() == "Quantora"
                               and w != calc and "showing" in states(w)), None))
    check(box is not None, "an error box after pasting abc")
    if box is not None:
        said = [acc.get_name() or text_of(acc) or "" for _, acc in walk(box)
                if acc.get_role() == Atspi.Role.LABEL]
        print("error box: %s" % " | ".join(x for x in said if x))
        check(any("'abc' is not a valid floating point value." in x for x in said),
              "the box gives the conversion error")
        keys("Return")
    settle(lambda: text_of(display) == "5", 5)
    check(text_of(display) == "5", "the display still reads 5, not %r" % text_of(display))

    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
