# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the program through a real desktop: an X server with the openbox
window manager, a mouse and the window manager's view of each window.

First run, on a quiz of three questions:
- the question window is a normal top-level window in the window manager's
  client list, with the program's icon, not transient for any window, not
  left out of the taskbar, of fixed size and without maximise; its frame is
  centred on the screen;
- a click in the right half of an answer row, far past its text, checks it;
  a click on the button then shows the next question;
- under the mouse the flat button shows a border and nothing else: against a
  screenshot without the mouse only pixels at its edge differ (both windows);
- the result window is modal, transient for the question window, and its
  frame is centred; "Добре" ends the program with status 0.
Second run, without a quiz file: the error box of the start shows its whole
caption in the window manager's title bar; the error box that comes up while
the question window is open is modal and transient for it.

Screenshots go to ARTIFACT_DIR as desktop-*.png.

usage: desktop.py PROGRAM QUIZ_FILE ARTIFACT_DIR [--no-window-manager]
(with an X server, e.g. under with-xvfb.sh). Without the window manager only
the clicks and screenshots are taken, for looking at them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import xtest

PROGRAM, QUIZ, ARTIFACTS = (os.path.abspath(a) for a in sys.argv[1:4])
WITH_WM = "--no-window-manager" not in sys.argv[4:]

# Client-area rectangles (left, top, width, height) of the controls used.
ANSWER_B = (92, 168, 297, 25)
QUESTION = (92, 112, 297, 41)
NEXT = (148, 240, 185, 49)
DOBRE = (8, 176, 65, 25)

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(what, probe, seconds=20.0):
    """Polls `probe` until it returns something true; fails after `seconds`.
    X errors (a window that vanished meanwhile) count as not there yet."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # pylint: disable=broad-except
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for " + what)
        time.sleep(0.05)


class Desktop:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.width = self.d.screen().width_in_pixels
        self.height = self.d.screen().height_in_pixels

    def wait_for_window_manager(self):
        """Until the window manager frames a new window as it will the
        program's: a window mapped while it is still starting is taken over
        differently."""
        probe = self.root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
        probe.map()
        self.d.sync()
        wait_for("the window manager", lambda: self.prop(probe, "_NET_FRAME_EXTENTS") and
                 probe.id in (self.prop(self.root, "_NET_CLIENT_LIST") or []))
        probe.destroy()
        self.d.sync()
        wait_for("the window manager to let go", lambda: probe.id not in
                 (self.prop(self.root, "_NET_CLIENT_LIST") or []))

    def atom(self, name):
        return self.d.intern_atom(name)

    def atom_name(self, atom):
        return self.d.get_atom_name(atom)

    def prop(self, window, name):
        reply = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return None if reply is None else reply.value

    def atoms(self, window, name):
        return [self.atom_name(a) for a in (self.prop(window, name) or [])]

    def title(self, window):
        value = self.prop(window, "_NET_WM_NAME")
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else None

    def clients(self):
        """The window manager's client list, or the mapped top-levels without one."""
        if WITH_WM:
            return [self.d.create_resource_object("window", w)
                    for w in self.prop(self.root, "_NET_CLIENT_LIST") or []]
        return [w for w in self.root.query_tree().children
                if w.get_attributes().map_state == X.IsViewable]

    def find(self, title):
        """The mapped client window of that title (waits for it)."""
        def probe():
            for window in self.clients():
                if self.title(window) == title and \
                        window.get_attributes().map_state == X.IsViewable:
                    return window
            return None
        return wait_for("a window titled " + title, probe)

    def gone(self, window):
        return not any(w.id == window.id for w in self.clients())

    def origin(self, window):
        """The client area's top-left corner on the screen."""
        reply = self.root.translate_coords(window, 0, 0)
        return reply.x, reply.y

    def frame(self, window):
        """The frame's rectangle on the screen (left, top, width, height)."""
        x, y = self.origin(window)
        geometry = window.get_geometry()
        left, right, top, bottom = self.prop(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        return (x - left, y - top, geometry.width + left + right,
                geometry.height + top + bottom)

    def on_screen(self, window, rect):
        x, y = self.origin(window)
        return (x + rect[0], y + rect[1], rect[2], rect[3])

    def pixels(self, rect):
        x, y, w, h = rect
        return self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def save(self, rect, name):
        x, y, w, h = rect
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                        "+repage", os.path.join(ARTIFACTS, name)], check=True)

    def move_mouse(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

        def there():
            pointer = self.root.query_pointer()
            return (pointer.root_x, pointer.root_y) == (x, y)
        wait_for("the mouse at %d,%d" % (x, y), there, 5)

    def click(self, x, y):
        self.move_mouse(x, y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.sync()
        time.sleep(0.05)  # a hand's click: the release comes a moment later
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()

    def key(self, window, name):
        if WITH_WM:
            subprocess.run(["xdotool", "windowactivate", "--sync", str(window.id)], check=True)
        else:
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.d.sync()
        subprocess.run(["xdotool", "key", name], check=True)


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def changed(desk, rect, before):
    return lambda: desk.pixels(rect) != before


def steady(desk, rect):
    """The pixels of rect once two looks in a row agree."""
    last = [None]

    def probe():
        now = desk.pixels(rect)
        same = now == last[0]
        last[0] = now
        if not same:
            time.sleep(0.1)
        return now if same else None
    return wait_for("a steady picture", probe)


def differing_pixels(rect, a, b, by_more_than=0):
    """(x, y) within rect of every pixel that differs between two grabs, in
    some colour by more than the given amount."""
    w, h = rect[2], rect[3]
    return [(i % w, i // w) for i in range(w * h)
            if any(abs(a[4 * i + c] - b[4 * i + c]) > by_more_than for c in range(3))]


def check_window_manager_view(desk, window, name):
    types = desk.atoms(window, "_NET_WM_WINDOW_TYPE")
    check(types == ["_NET_WM_WINDOW_TYPE_NORMAL"], name + " is a normal window: %s" % types)
    check(desk.prop(window, "WM_TRANSIENT_FOR") is None, name + " is transient for no window")
    state = desk.atoms(window, "_NET_WM_STATE")
    check("_NET_WM_STATE_SKIP_TASKBAR" not in state and "_NET_WM_STATE_SKIP_PAGER" not in state,
          name + " is on the taskbar: state %s" % state)
    icon = desk.prop(window, "_NET_WM_ICON")
    check(icon is not None and len(icon) >= 2 and icon[0] * icon[1] + 2 <= len(icon) and
          icon[0] >= 16, name + " has the program's icon")
    hints = window.get_wm_normal_hints()
    check((hints.min_width, hints.min_height) == (481, 313) and
          (hints.max_width, hints.max_height) == (481, 313),
          name + " has a fixed size of 481 x 313")
    actions = desk.atoms(window, "_NET_WM_ALLOWED_ACTIONS")
    check(not any(a in actions for a in ("_NET_WM_ACTION_MAXIMIZE_HORZ",
                                         "_NET_WM_ACTION_MAXIMIZE_VERT",
                                         "_NET_WM_ACTION_RESIZE")),
          name + " cannot be maximised or resized: %s" % actions)


def check_belongs_to(desk, window, owner, name):
    transient = desk.prop(window, "WM_TRANSIENT_FOR")
    check(transient is not None and transient[0] == owner.id,
          name + " is transient for the question window")
    check("_NET_WM_STATE_MODAL" in desk.atoms(window, "_NET_WM_STATE"), name + " is modal")


def check_centred(desk, window, name):
    """The frame is centred, once the window manager has framed the window
    and the program has placed the frame (it may take a moment)."""
    def centred():
        x, y, w, h = desk.frame(window)
        off = (2 * x + w - desk.width, 2 * y + h - desk.height)  # twice the offset
        return all(abs(o) <= 1 for o in off)
    deadline = time.monotonic() + 5
    while not centred() and time.monotonic() < deadline:
        time.sleep(0.05)
    x, y, w, h = desk.frame(window)
    check(centred(), name + " frame %dx%d+%d+%d is centred on the %dx%d screen"
          % (w, h, x, y, desk.width, desk.height))


def title_bar(desk, window):
    """The frame's band above the client area."""
    x, y, w, _ = desk.frame(window)
    return (x, y, w, desk.origin(window)[1] - y)


def active(desk, window):
    return lambda: (desk.prop(desk.root, "_NET_ACTIVE_WINDOW") or [0])[0] == window.id


def check_whole_caption(desk, box, caption):
    """The box's title bar shows its whole caption: the caption as the window
    manager draws it in a window wide enough for it is found there, pixel for
    pixel (both active, so drawn alike)."""
    wait_for("the error box to be active", active(desk, box))

    def settled_title_bar():
        """The box's title bar and its pixels, once the box is framed, whole
        on the screen and has stopped moving (it may still be placed after
        it turns active)."""
        if not desk.prop(box, "_NET_FRAME_EXTENTS"):
            return None
        band = title_bar(desk, box)
        x, y, w, h = band
        if h <= 0 or x < 0 or y < 0 or x + w > desk.width or y + h > desk.height:
            return None
        before = desk.pixels(band)
        time.sleep(0.1)
        if title_bar(desk, box) != band:
            return None
        now = desk.pixels(band)
        return (band, now) if now == before else None
    band, shown = wait_for("the error box's title bar to settle", settled_title_bar)
    height = band[3]

    # The same caption on a wide window of our own; what differs from the same
    # window without a caption is the caption.
    probe = desk.root.create_window(0, 0, 640, 40, 0, X.CopyFromParent)
    probe.change_property(desk.atom("_NET_WM_NAME"), desk.atom("UTF8_STRING"), 8,
                          caption.encode("utf-8"))
    probe.map()
    desk.d.sync()
    try:
        wait_for("the probe window to be framed and active",
                 lambda: desk.prop(probe, "_NET_FRAME_EXTENTS") and active(desk, probe)())
        probe_band = title_bar(desk, probe)
        with_caption = steady(desk, probe_band)
        probe.change_property(desk.atom("_NET_WM_NAME"), desk.atom("UTF8_STRING"), 8, b" ")
        desk.d.sync()
        wait_for("the probe's caption to go", changed(desk, probe_band, with_caption), 10)
        without = steady(desk, probe_band)
    finally:
        probe.destroy()
        desk.d.sync()
    check(probe_band[3] == height, "the probe's title bar is as high as the box's")
    # The caption's strokes, not the slight shading a label may get around them.
    columns = sorted({x for x, _ in differing_pixels(probe_band, with_caption, without, 48)})
    check(bool(columns), "the caption was seen on the probe window")
    if not columns or probe_band[3] != height:
        return
    left, right = columns[0], columns[-1] + 1

    def column_strip(data, width, x0, x1):
        return [data[4 * (y * width + x0):4 * (y * width + x1)] for y in range(height)]
    caption_pixels = column_strip(with_caption, probe_band[2], left, right)
    found = any(column_strip(shown, band[2], x, x + right - left) == caption_pixels
                for x in range(0, band[2] - (right - left) + 1))
    desk.save(band, "desktop-error-box-title.png")
    check(found, "the error box's %d pixel wide frame shows its whole caption \"%s\" (%d pixels)"
          % (band[2], caption, right - left))


def check_hover(desk, window, button, name):
    """Only the button's edge changes when the mouse is over it."""
    rect = desk.on_screen(window, button)
    desk.move_mouse(0, 0)
    without = steady(desk, rect)
    desk.save(rect, "desktop-%s.png" % name)
    desk.move_mouse(*centre(rect))
    wait_for(name + " to show its border", changed(desk, rect, without), 10)
    under = steady(desk, rect)
    desk.save(rect, "desktop-%s-under-the-mouse.png" % name)
    differ = differing_pixels(rect, without, under)
    w, h = rect[2], rect[3]
    inner = [(x, y) for x, y in differ if 2 <= x < w - 2 and 2 <= y < h - 2]
    ring = 2 * (w + h) - 4
    edge = len(differ) - len(inner)
    check(not inner, name + ": nothing but the edge changes under the mouse (%d inner pixels)"
          % len(inner))
    check(edge * 2 >= ring, name + ": a border shows under the mouse (%d edge pixels of %d)"
          % (edge, ring))


programs = []


def start(folder):
    programs.append(subprocess.Popen([PROGRAM], cwd=folder))
    return programs[-1]


def finish(program):
    try:
        status = program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
        status = "hung"
    check(status == 0, "the program ends with status 0 (%s)" % status)


def take_quiz(desk, folder):
    shutil.copy(QUIZ, os.path.join(folder, "main.tmz"))
    program = start(folder)
    form1 = desk.find("Три въпроса")
    if WITH_WM:
        check_window_manager_view(desk, form1, "the question window")
        check_centred(desk, form1, "the question window")
    x, y, w, h = desk.frame(form1)
    desk.move_mouse(0, 0)
    steady(desk, desk.on_screen(form1, NEXT))
    desk.save((x, y, w, h), "desktop-question-window.png")

    # A click in the right half of answer B, far past its text "4". Its round
    # indicator is compared with the mouse away both times, so that only the
    # checked state, not the look under the mouse, can make them differ.
    row = desk.on_screen(form1, ANSWER_B)
    indicator = (row[0], row[1], 20, row[3])
    before = steady(desk, indicator)
    desk.click(row[0] + row[2] * 3 // 4, row[1] + row[3] // 2)
    desk.move_mouse(0, 0)
    wait_for("answer B to be checked", changed(desk, indicator, before), 10)
    check(steady(desk, indicator) != before, "a click in the right half of answer B checks it")

    check_hover(desk, form1, NEXT, "next-question-button")
    question = desk.on_screen(form1, QUESTION)
    before = desk.pixels(question)
    desk.click(*centre(desk.on_screen(form1, NEXT)))
    wait_for("the second question", changed(desk, question, before), 10)
    check(True, "the button shows the next question")
    before = desk.pixels(question)
    desk.click(*centre(desk.on_screen(form1, NEXT)))
    wait_for("the third question", changed(desk, question, before), 10)
    desk.click(*centre(desk.on_screen(form1, NEXT)))

    form2 = desk.find("РЕЗУЛТАТ:")
    if WITH_WM:
        check_belongs_to(desk, form2, form1, "the result window")
        check_centred(desk, form2, "the result window")
    desk.move_mouse(0, 0)
    steady(desk, desk.frame(form2))
    desk.save(desk.frame(form2), "desktop-result-window.png")
    check_hover(desk, form2, DOBRE, "dobre-button")
    desk.click(*centre(desk.on_screen(form2, DOBRE)))
    finish(program)


def without_a_quiz(desk, folder):
    program = start(folder)
    box = desk.find("Tamsor Quiz")
    desk.save(desk.frame(box), "desktop-error-box-at-start.png")
    if WITH_WM:
        check_whole_caption(desk, box, "Tamsor Quiz")
    desk.key(box, "Return")
    form1 = desk.find("ТАМСОР КРЕНДИВ")
    desk.click(*centre(desk.on_screen(form1, NEXT)))
    box = desk.find("Tamsor Quiz")
    desk.save(desk.frame(box), "desktop-error-box.png")
    if WITH_WM:
        check_belongs_to(desk, box, form1, "the error box")
    desk.key(box, "Return")
    form2 = desk.find("РЕЗУЛТАТ:")
    desk.click(*centre(desk.on_screen(form2, DOBRE)))
    finish(program)


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    home = tempfile.mkdtemp()
    manager = None
    try:
        desk = Desktop()
        if WITH_WM:
            manager = subprocess.Popen(["openbox", "--sm-disable"],
                                       env=dict(os.environ, HOME=home))
            desk.wait_for_window_manager()
        for run, folder in ((take_quiz, "quiz"), (without_a_quiz, "empty")):
            os.mkdir(os.path.join(home, folder))
            run(desk, os.path.join(home, folder))
    finally:
        for program in programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        if manager is not None:
            manager.terminate()
            manager.wait()
        shutil.rmtree(home, ignore_errors=True)
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))


main()
