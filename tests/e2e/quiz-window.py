# SPDX-License-Identifier: GPL-3.0-or-later
"""What the program's windows show, read over AT-SPI for take-quiz.sh, each
read waiting up to a deadline instead of a fixed time:
  quiz-window.py question                  prints the question shown
  quiz-window.py question-after TEXT       waits for a question other than TEXT
  quiz-window.py checked N                 waits until answer N (1 to 4) is checked
  quiz-window.py result SCORE GRADE        waits for the result window to show them
"""
import sys

import pyatspi

from atspi_tree import fail, poll, read, read_until, tree, window

TITLE = "Tamsor Quiz"
QUIZ_TITLE = "Обща култура"


def question(frame):
    """The question's text: the second label of the question window."""
    labels = [name for role, name in read(frame) if role == "label"]
    return labels[1] if len(labels) > 1 else None


def checked(frame):
    buttons = [n for n in tree(frame) if n.getRoleName() == "radio button"]
    return [i + 1 for i, n in enumerate(buttons) if n.getState().contains(pyatspi.STATE_CHECKED)]


def main(command, *arguments):
    if command == "result":
        score, grade = arguments
        result = window(TITLE, "dialog", "РЕЗУЛТАТ:")
        read_until("the result window",
                   lambda: [name for role, name in read(result) if role == "label"],
                   ["РЕЗУЛТАТ ОТ ТЕСТА:", "ВАШИТЕ ТОЧКИ:", score, "Оценка:", grade])
        return
    frame = window(TITLE, "frame", QUIZ_TITLE)
    if command == "question":
        print(poll("the question", lambda: question(frame)))
    elif command == "question-after":
        shown = arguments[0]
        poll(f"a question after {shown!r}", lambda: question(frame) not in (None, shown) or None)
    elif command == "checked":
        read_until(f"answer {arguments[0]} checked", lambda: checked(frame), [int(arguments[0])])
    else:
        fail(f"unknown command {command!r}")


if __name__ == "__main__":
    main(*sys.argv[1:])
