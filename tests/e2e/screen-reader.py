"""Follows the program through the accessibility tree, as a screen reader does.

Reads every visible text of the question window, the error box and the result
window over AT-SPI, with its role and, for the answers, the checked state;
answers the example quiz through the same interface (the actions a screen
reader's user triggers) and reads the result. The quiz data the windows keep
out of sight must not show up in the tree.

usage: screen-reader.py PROGRAM QUIZ_FILE   (in a D-Bus session with AT-SPI)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

PROGRAM, QUIZ = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
ROLES_SHOWN = {"frame", "dialog", "alert", "label", "radio button", "push button", "image",
               "filler", "application"}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def tree(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from tree(child)


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tamsor Quiz":
            return app
    return None


def window(role, name):
    """The showing top-level window of that name; role may be a set."""
    roles = {role} if isinstance(role, str) else role

    def find():
        app = application()
        if app is None:
            return None
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRoleName() in roles and child.name == name:
                if child.getState().contains(pyatspi.STATE_SHOWING):
                    return child
        return None
    return wait_for(f"the {role} '{name}'", find)


def read(node):
    """What a screen reader reads out: role and name of everything showing."""
    return [(n.getRoleName(), n.name) for n in tree(node)
            if n is not node and n.getState().contains(pyatspi.STATE_SHOWING)]


def named(node, role, name):
    for n in tree(node):
        if n.getRoleName() == role and n.name == name:
            return n
    fail(f"no {role} '{name}' in {read(node)}")


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "toggle"):
            action.doAction(i)
            return
    fail(f"'{node.name}' offers no press action: {[action.getName(i) for i in range(action.nActions)]}")


def expect(actual, expected, what):
    if actual != expected:
        fail(f"{what}: expected {expected!r}, read {actual!r}")


def start(folder):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([PROGRAM], cwd=folder, env=env)


def take_the_example_quiz(folder):
    shutil.copy(QUIZ, os.path.join(folder, "main.tmz"))
    program = start(folder)
    frame = window("frame", "Обща култура")
    texts = read(frame)
    expect(texts, [("image", ""), ("label", "Обща култура"),
                   ("label", "Коя е столицата на България?"),
                   ("radio button", "Пловдив"), ("radio button", "София"),
                   ("radio button", "Варна"), ("radio button", "Бургас"),
                   ("push button", "СЛЕДВАЩ ВЪПРОС")], "the question window")
    # The grading values and the right letters stay out of sight.
    for role, name in read(application()):
        if role not in ROLES_SHOWN or name in ("100", "40", "85", "B"):
            fail(f"hidden quiz data exposed: {role} '{name}'")

    answers = ["София", "Мусала", "Волга", "1878", "Осем", "Климент Охридски", "Черно море",
               "Кислород", "90", "Алеко Константинов"]  # seven right, three wrong
    for number, answer in enumerate(answers):
        choice = named(frame, "radio button", answer)
        press(choice)
        wait_for("the checked state", lambda: choice if choice.getState().contains(
            pyatspi.STATE_CHECKED) else None)
        checked = [n.name for n in tree(frame) if n.getRoleName() == "radio button"
                   and n.getState().contains(pyatspi.STATE_CHECKED)]
        expect(checked, [answer], f"checked answers of question {number + 1}")
        question = read(frame)[2][1]
        if number + 1 < len(answers):
            press(named(frame, "push button", "СЛЕДВАЩ ВЪПРОС"))
            wait_for("the next question", lambda: True if read(frame)[2][1] != question else None)
        else:
            # The last press opens the result window modally, and an action
            # is answered only when its handler returns; a screen reader's
            # user presses Enter here, so do that.
            subprocess.run(["xdotool", "search", "--name", "^Обща култура$", "windowfocus",
                            "--sync", "key", "Return"], check=True)

    result = window("dialog", "РЕЗУЛТАТ:")
    expect([t for t in read(result) if t[0] != "image"],
           [("label", "РЕЗУЛТАТ ОТ ТЕСТА:"), ("label", "ВАШИТЕ ТОЧКИ:"), ("label", "70"),
            ("label", "Оценка:"), ("label", "Мн.Добър(5)"), ("push button", "Добре")],
           "the result window")
    press(named(result, "push button", "Добре"))
    expect(program.wait(timeout=20), 0, "exit status")


def read_the_error_box(folder):
    program = start(folder)  # no quiz file here
    try:
        box = window({"alert", "dialog"}, "Tamsor Quiz")
        texts = [t for t in read(box) if t[0] in ("label", "push button")]
        if ("label", "File not found.") not in texts or ("push button", "OK") not in texts:
            fail(f"the error box reads {texts}")
        press(named(box, "push button", "OK"))
        frame = window("frame", "ТАМСОР КРЕНДИВ")
        expect([n for r, n in read(frame) if r == "label"], ["PLEASE WAIT...", "QUESTION"],
               "the question window without a quiz")
    finally:
        program.kill()
        program.wait()


with tempfile.TemporaryDirectory() as quiz_folder, tempfile.TemporaryDirectory() as empty:
    read_the_error_box(empty)
    take_the_example_quiz(quiz_folder)
print("a screen reader can follow the whole quiz")
