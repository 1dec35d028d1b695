# SPDX-License-Identifier: GPL-3.0-or-later
"""Follows the program through the accessibility tree, as a screen reader does.

Reads every visible text of the question window, the error box and the result
window over AT-SPI, with its role and, for the answers, the checked state;
answers the example quiz through the same interface (the actions a screen
reader's user triggers) and reads the result; the press that opens the
result window is answered at once. The quiz data the windows keep
out of sight must not show up in the tree. Every read goes through
atspi_tree's polling, since windows close and objects vanish under the reader.

usage: screen-reader.py PROGRAM QUIZ_FILE   (in a D-Bus session with AT-SPI)
"""
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from atspi_tree import application, fail, poll, press, read, read_until, tree, window

PROGRAM, QUIZ = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
TITLE = "Tamsor Quiz"
ROLES_SHOWN = {"frame", "dialog", "alert", "label", "radio button", "push button", "image",
               "filler", "application"}


def start(folder):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([PROGRAM], cwd=folder, env=env)


def checked_answers(frame):
    return [n.name for n in tree(frame) if n.getRoleName() == "radio button"
            and n.getState().contains(pyatspi.STATE_CHECKED)]


def question(frame):
    """The question's text: the second label of the question window."""
    labels = [name for role, name in read(frame) if role == "label"]
    return labels[1] if len(labels) > 1 else None


def take_the_example_quiz(folder):
    shutil.copy(QUIZ, os.path.join(folder, "main.tmz"))
    program = start(folder)
    frame = window(TITLE, "frame", "Обща култура")
    read_until("the question window", lambda: read(frame),
               [("image", ""), ("label", "Обща култура"),
                ("label", "Коя е столицата на България?"),
                ("radio button", "Пловдив"), ("radio button", "София"),
                ("radio button", "Варна"), ("radio button", "Бургас"),
                ("push button", "СЛЕДВАЩ ВЪПРОС")])
    # The grading values and the right letters stay out of sight.
    everything = poll("the whole application's tree", lambda: read(application(TITLE)))
    for role, name in everything:
        if role not in ROLES_SHOWN or name in ("100", "40", "85", "B"):
            fail(f"hidden quiz data exposed: {role} '{name}'")

    answers = ["София", "Мусала", "Волга", "1878", "Осем", "Климент Охридски", "Черно море",
               "Кислород", "90", "Алеко Константинов"]  # seven right, three wrong
    for number, answer in enumerate(answers):
        press(frame, "radio button", answer)
        read_until(f"the checked answers of question {number + 1}",
                   lambda: checked_answers(frame), [answer])
        shown = poll("the question", lambda: question(frame))
        if number + 1 < len(answers):
            press(frame, "push button", "СЛЕДВАЩ ВЪПРОС")
            poll(f"question {number + 2}", lambda: question(frame) not in (None, shown) or None)
        else:
            # The last press opens the result window, which is modal: the
            # action must be answered before that, not when it closes, or
            # the caller (voice control, switch access) waits for nothing.
            answered = press(frame, "push button", "СЛЕДВАЩ ВЪПРОС")
            if answered > 1.0:
                fail(f"the last press was answered after {answered:.1f} s, not at once")

    result = window(TITLE, "dialog", "РЕЗУЛТАТ:")
    read_until("the result window", lambda: [t for t in read(result) if t[0] != "image"],
               [("label", "РЕЗУЛТАТ ОТ ТЕСТА:"), ("label", "ВАШИТЕ ТОЧКИ:"), ("label", "70"),
                ("label", "Оценка:"), ("label", "Мн.Добър(5)"), ("push button", "Добре")])
    press(result, "push button", "Добре")
    status = program.wait(timeout=20)
    if status != 0:
        fail(f"exit status {status}")


def read_the_error_box(folder):
    program = start(folder)  # no quiz file here
    try:
        box = window(TITLE, {"alert", "dialog"}, "Tamsor Quiz")

        wanted = [("label", "File not found."), ("push button", "OK")]
        read_until("the error box", lambda: [t for t in read(box) if t in wanted], wanted)
        press(box, "push button", "OK")
        frame = window(TITLE, "frame", "ТАМСОР КРЕНДИВ")
        read_until("the question window without a quiz",
                   lambda: [n for r, n in read(frame) if r == "label"],
                   ["PLEASE WAIT...", "QUESTION"])
    finally:
        program.kill()
        program.wait()


with tempfile.TemporaryDirectory() as quiz_folder, tempfile.TemporaryDirectory() as empty:
    read_the_error_box(empty)
    take_the_example_quiz(quiz_folder)
print("a screen reader can follow the whole quiz")
