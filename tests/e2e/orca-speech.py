# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes whole quizzes as a blind learner does, with the Orca screen reader and
the keyboard alone, and checks what Orca says at each step, in order: answers
chosen by digit and letter, Tab and Shift+Tab between the answers and the
button, the arrow keys, empty answers, error boxes, the window before a quiz
is loaded and the result.

Orca runs with a private home and settings kept in memory; no speech server is
needed, since its debug log records every text it speaks as
"SPEECH OUTPUT: '...'". Each step presses a key (or clicks) and then polls the
log until the texts the step expects have been spoken, in that order, since
the key; the step fails when its deadline passes first. A failed step is
reported and the quiz goes on, so that one run shows everything Orca says; all
that was spoken is printed at the end, step by step.

usage: orca-speech.py PROGRAM DATA_DIR LOG
(in a D-Bus session with the AT-SPI bus, with an X server and a window manager)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

PROGRAM, DATA, LOG = (os.path.abspath(a) for a in sys.argv[1:4])
DEADLINE_SECONDS = 20
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*\{")
SELECTED = r"(?<!not )selected"  # "selected", but not "not selected"
NOT_SELECTED = r"not selected"
failures = []
transcript = []


def poll(attempt, seconds=DEADLINE_SECONDS):
    """Calls attempt() until it returns something other than None and returns
    it, or returns None once `seconds` have passed."""
    deadline = time.monotonic() + seconds
    while True:
        found = attempt()
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def alone(command):
    """The command in a process-ID namespace of its own, where available.

    "orca --replace" kills every process of this user named orca, and without
    it Orca refuses to start beside one: test runs side by side would kill
    each other's Orca, and a run would kill the screen reader of the person
    running it. In a namespace of its own Orca sees no other process.
    """
    isolated = ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc",
                "--kill-child"]
    if subprocess.run(isolated + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        return command
    return isolated + command


class Orca:
    """Orca, started afresh with its own home, and what it has spoken so far.

    Orca opens its debug file with Python's default buffering: a file fills
    8 KB before anything reaches it, a terminal gets every line at once. So the
    debug file is a pseudo-terminal, read as Orca writes and copied to `log`.
    """

    def __init__(self, folder, log):
        self.lines, self.lock = [], threading.Lock()
        os.makedirs(os.path.dirname(log), exist_ok=True)
        self.copy = open(log, "w", encoding="utf-8")
        self.terminal, self.debug_file = os.openpty()
        tty.setraw(self.debug_file)  # lines as written: no echo, no CR added
        threading.Thread(target=self._read, daemon=True).start()
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, GSETTINGS_BACKEND="memory",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.process = subprocess.Popen(
            alone(["orca", "--replace", "--debug-file", os.ttyname(self.debug_file)]), env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if poll(lambda: True if "Screen reader on." in self.spoken() else None, 60) is None:
            sys.exit(f"FAIL: Orca did not start (no 'Screen reader on.' in {log})")

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for line in complete:
                    text = line.decode("utf-8", errors="replace")
                    self.copy.write(text + "\n")
                    found = SPOKEN.search(text)
                    if found:
                        self.lines.append(found.group(1))
                self.copy.flush()

    def spoken(self):
        """Every text Orca has spoken so far, in order."""
        with self.lock:
            return list(self.lines)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.copy.close()


def in_order(texts, patterns):
    """Whether the patterns match the spoken texts, joined by blanks, one after
    another."""
    spoken, at = " ".join(texts), 0
    for pattern in patterns:
        found = re.compile(pattern).search(spoken, at)
        if found is None:
            return False
        at = found.end()
    return True


def step(orca, program, what, act, expected):
    """Runs act() and waits until Orca has said the expected texts (regular
    expressions), in order; gives up at once if the program has ended."""
    before = len(orca.spoken())
    if act is not None:
        act()

    def heard_or_ended():
        if in_order(orca.spoken()[before:], expected):
            return True
        return False if program.poll() is not None else None
    heard = poll(heard_or_ended)
    said = orca.spoken()[before:]
    transcript.append((what, said))
    if not heard:
        failures.append(f"{what}: expected {expected}, Orca said {said}"
                        + ("" if program.poll() is None else " (the program had ended)"))


def key(name):
    return lambda: subprocess.run(["xdotool", "key", name], check=True)


def close_result(program):
    """Presses Enter until the result window closes and the program ends: the
    window takes no key in its first half second, which Orca may not have
    needed to read it."""
    def press_enter():
        if program.poll() is not None:
            return True
        key("Return")()
        return None
    poll(press_enter)


def click_next(title):
    """Clicks "СЛЕДВАЩ ВЪПРОС" in the question window of that title."""
    def act():
        window = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                 "--name", f"^{re.escape(title)}$"],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--sync", "--window", window, "240", "264",
                        "click", "1"], check=True)
    return act


def start(folder, quiz):
    shutil.copy(os.path.join(DATA, quiz), os.path.join(folder, "main.tmz"))
    return subprocess.Popen([PROGRAM], cwd=folder)


def finish(program, what):
    try:
        status = program.wait(timeout=DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
    if status != 0:
        failures.append(f"{what}: the program ended with status {status}")


def whole_quiz(orca, folder):
    """Three questions, answered with a digit (on the answer the arrow key
    moved to) and Latin letters, moved on with Enter and with a click; all
    right: 10 points of 10, Отличен(6)."""
    first, second, third = (f"{n} въпрос: кой отговор е верен\\?"
                            for n in ("Първи", "Втори", "Трети"))
    program = start(folder, "listening.tmz")
    step(orca, program, "the question window opens", None,
         ["Слушане", "Отговор А1", NOT_SELECTED, first])
    step(orca, program, "Down moves to answer B", key("Down"),
         ["Отговор Б1", NOT_SELECTED, first])
    step(orca, program, "2 chooses the focused answer B", key("2"),
         ["Отговор Б1", SELECTED, first])
    step(orca, program, "Enter moves on", key("Return"), ["Отговор А2", NOT_SELECTED, second])
    step(orca, program, "c chooses answer C", key("c"), ["Отговор В2", SELECTED, second])
    step(orca, program, "a click on СЛЕДВАЩ ВЪПРОС moves on", click_next("Слушане"),
         ["Отговор А3", NOT_SELECTED, third])
    step(orca, program, "d chooses answer D", key("d"), ["Отговор Г3", SELECTED, third])
    step(orca, program, "Enter after the last question opens the result", key("Return"),
         ["РЕЗУЛТАТ ОТ ТЕСТА:", "ВАШИТЕ ТОЧКИ: 10", "Оценка: Отличен\\(6\\)"])
    close_result(program)
    finish(program, "the whole quiz")


def failing_quiz(orca, folder):
    """Points that are no number (the right answer B fails, the wrong A goes
    on), then grading values that give no grade: each error box is read, then
    the same question again; the score is 0 and the grade "??". Answer A is
    chosen twice where it has the focus already, and the quiz moves on from
    it."""
    first, last = "Въпрос с лоши точки\\?", "Последен въпрос\\?"
    program = start(folder, "failing.tmz")
    step(orca, program, "the question window opens", None,
         ["Грешки", "Отговор А1", NOT_SELECTED, first])
    step(orca, program, "1 chooses the focused answer A", key("1"),
         ["Отговор А1", SELECTED, first])
    step(orca, program, "b chooses answer B", key("b"), ["Отговор Б1", SELECTED, first])
    step(orca, program, "Enter on bad points shows the error box", key("Return"),
         ["Tamsor Quiz", "'пет' is not a valid integer value", "OK"])
    step(orca, program, "closing the error box reads the same question again", key("Return"),
         ["Грешки", "Отговор Б1", SELECTED, first])
    step(orca, program, "a chooses answer A instead", key("a"), ["Отговор А1", SELECTED, first])
    step(orca, program, "Enter moves on from the first answer", key("Return"),
         ["Отговор А2", NOT_SELECTED, last])
    step(orca, program, "Enter without a choice: the grade fails", key("Return"),
         ["Tamsor Quiz", "Floating point division by zero", "OK"])
    step(orca, program, "closing the error box opens the result", key("Return"),
         ["РЕЗУЛТАТ ОТ ТЕСТА:", "ВАШИТЕ ТОЧКИ: 0", "Оценка: \\?\\?"])
    close_result(program)
    finish(program, "the failing quiz")


def keys_between_controls(orca, folder):
    """Tab and Shift+Tab between the answers and the button, Left and Right
    between the answers, Space on the button; empty answers are read by their
    letter, not as the question."""
    first, second = "Първи въпрос: кой отговор е верен\\?", "Вярно ли е, че Земята е кръгла\\?"
    program = start(folder, "keys.tmz")
    step(orca, program, "the question window opens", None,
         ["Клавиши", "Отговор А1", NOT_SELECTED, first])
    step(orca, program, "Tab goes to the button", key("Tab"),
         ["СЛЕДВАЩ ВЪПРОС", "push button"])
    step(orca, program, "Tab goes back to the answer", key("Tab"),
         ["Отговор А1", NOT_SELECTED, first])
    step(orca, program, "Shift+Tab goes to the button", key("shift+Tab"),
         ["СЛЕДВАЩ ВЪПРОС", "push button"])
    step(orca, program, "Shift+Tab goes back to the answer", key("shift+Tab"),
         ["Отговор А1", NOT_SELECTED, first])
    step(orca, program, "Right moves to answer B", key("Right"),
         ["Отговор Б1", NOT_SELECTED, first])
    step(orca, program, "Right moves to answer C", key("Right"),
         ["Отговор В1", NOT_SELECTED, first])
    step(orca, program, "Left moves back to answer B", key("Left"),
         ["Отговор Б1", NOT_SELECTED, first])
    step(orca, program, "Tab goes to the button again", key("Tab"),
         ["СЛЕДВАЩ ВЪПРОС", "push button"])
    step(orca, program, "Space on the button moves on", key("space"),
         ["Да", NOT_SELECTED, second])
    step(orca, program, "Down to B", key("Down"), ["Не", NOT_SELECTED, second])
    step(orca, program, "Down to the empty answer C", key("Down"),
         ["В: празен отговор", NOT_SELECTED, second])
    step(orca, program, "Down to the blank answer D", key("Down"),
         ["Г: празен отговор", NOT_SELECTED, second])
    step(orca, program, "Enter after the last question opens the result", key("Return"),
         ["РЕЗУЛТАТ ОТ ТЕСТА:", "ВАШИТЕ ТОЧКИ: 0", "Оценка: Слаб\\(2\\)", "Добре", "push button"])
    step(orca, program, "Tab in the result window reads Добре again", key("Tab"),
         ["Добре", "push button"])
    close_result(program)
    finish(program, "the keys")


def placeholder_window(orca, folder):
    """Without a quiz file: the error box, then the window with its
    placeholder texts, read like a loaded one."""
    program = subprocess.Popen([PROGRAM], cwd=folder)
    step(orca, program, "the error box at start-up", None,
         ["Tamsor Quiz", "File not found\\.", "OK"])
    step(orca, program, "the placeholder window", key("Return"),
         ["PLEASE WAIT\\.\\.\\.", "\\bA\\.", NOT_SELECTED, "QUESTION"])
    program.terminate()
    try:
        program.wait(timeout=DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()


def window_manager_running():
    check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                           capture_output=True, text=True)
    return True if "window id" in check.stdout else None


def main():
    if poll(window_manager_running) is None:
        sys.exit("FAIL: no window manager came up")
    with tempfile.TemporaryDirectory() as folder:
        orca = Orca(folder, LOG)
        try:
            for quiz in (whole_quiz, failing_quiz, keys_between_controls, placeholder_window):
                with tempfile.TemporaryDirectory() as quiz_folder:
                    quiz(orca, quiz_folder)
        finally:
            orca.stop()
    for what, said in transcript:
        print(f"{what}:")
        for text in said:
            print(f"    {text!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("Orca reads the whole quiz")


main()
