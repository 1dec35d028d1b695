# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading the accessibility tree over AT-SPI the way a screen reader must:
as a tree that changes under the reader.

A window that closes takes its objects with it, possibly between listing a
window's children and reading them; AT-SPI then raises a GLib error ("No such
object path"). So every read of the tree runs inside poll(), which takes such
an error as "not there yet" and tries again until its deadline, and reports
the last error if the deadline passes.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE_SECONDS = 20


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def poll(what, attempt, seconds=DEADLINE_SECONDS, detail=None):
    """Calls attempt() until it returns something other than None, and returns
    that; an object vanishing under attempt() counts as None. Once `seconds`
    have passed, fails the test naming `what`, with detail() if given and the
    last vanishing."""
    deadline = time.monotonic() + seconds
    vanished = None
    while True:
        try:
            found = attempt()
        except GLib.GError as error:
            found, vanished = None, error
        if found is not None:
            return found
        if time.monotonic() >= deadline:
            fail(f"gave up waiting for {what}"
                 + (f": {detail()}" if detail else "")
                 + (f" (last read failed: {vanished})" if vanished else ""))
        time.sleep(0.1)


def read_until(what, reading, expected, seconds=DEADLINE_SECONDS):
    """Polls reading() until it returns `expected`; the failure quotes the
    last reading."""
    last = []

    def attempt():
        last[:] = [reading()]
        return True if last[0] == expected else None
    poll(what, attempt, seconds,
         lambda: f"expected {expected!r}, read {last[0]!r}" if last else "nothing read")


def tree(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from tree(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def read(node):
    """What a screen reader reads out: role and name of everything showing
    below node. May raise if part of it vanishes: call it inside poll()."""
    return [(n.getRoleName(), n.name) for n in tree(node) if n is not node and showing(n)]


def application(name):
    """The application of that name on the accessibility bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def window(application_name, role, name):
    """Waits for the showing top-level window of that role (or set of roles)
    and name."""
    roles = {role} if isinstance(role, str) else role

    def find():
        app = application(application_name)
        if app is None:
            return None
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if (child is not None and child.getRoleName() in roles and child.name == name
                    and showing(child)):
                return child
        return None
    return poll(f"the {role} '{name}'", find)


def find_named(node, role, name):
    """The object of that role and name below node, or None. May raise if part
    of the tree vanishes: call it inside poll()."""
    for n in tree(node):
        if n.getRoleName() == role and n.name == name:
            return n
    return None


def named(node, role, name):
    """Waits for the object of that role and name below node."""
    return poll(f"the {role} '{name}' in the tree",
                lambda: find_named(node, role, name))


def press(node, role, name):
    """Triggers the press (or click, or toggle) action of the object of that
    role and name below node, once: the look-up is polled, the action is never
    repeated. Returns the seconds the program took to answer the action."""
    def find():
        found = find_named(node, role, name)
        if found is None:
            return None
        action = found.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        for wanted in ("press", "click", "toggle"):
            if wanted in names:
                return action, names.index(wanted)
        fail(f"'{name}' offers no press action: {names}")
    action, index = poll(f"the action of the {role} '{name}'", find)
    started = time.monotonic()
    action.doAction(index)
    return time.monotonic() - started
