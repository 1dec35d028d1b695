# SPDX-License-Identifier: GPL-3.0-or-later
"""The file chooser of a start from the menu, as a screen reader finds it over
AT-SPI: a dialog titled "Изберете тест", its folder the home folder, the focus
in the file name field, named by its label, Qt's own texts in Bulgarian, the
quiz filter; its "Отказ" pressed through the screen reader's interface ends
the program with status 0.

usage: chooser-reader.py PROGRAM   (in a D-Bus session with AT-SPI)
"""
import os
import subprocess
import sys
import tempfile

import pyatspi

from atspi_tree import fail, named, poll, press, read, tree, window

PROGRAM = os.path.abspath(sys.argv[1])


def focused(dialog):
    for node in tree(dialog):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.getRoleName(), node.name
    return None


with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as elsewhere:
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=home)
    program = subprocess.Popen([PROGRAM, "--choose"], cwd=elsewhere, env=env)
    try:
        dialog = window("Tamsor Quiz", "dialog", "Изберете тест")
        got = poll("the focus in the chooser", lambda: focused(dialog))
        if got != ("text", "Име на файла:"):
            fail(f"the focus is on {got}, not on the file name field")
        print("ok   the file name field has the focus, named 'Име на файла:'")
        for role, name in (("combo box", home), ("push button", "Отваряне"),
                           ("push button", "Отказ"), ("combo box", "Тестове (*.tmz)"),
                           ("label", "Преглед на:")):
            named(dialog, role, name)
            print(f"ok   {role} '{name}'")
        shown = poll("the chooser's texts", lambda: read(dialog))
        press(dialog, "push button", "Отказ")
        status = program.wait(timeout=20)
    finally:
        if program.poll() is None:
            program.kill()
    if status != 0:
        fail(f"Отказ ended the program with status {status}")
    print("ok   Отказ ends the program with status 0")
    print("what a screen reader finds in the chooser:", shown)
