#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times programs as a user meets them: each run a fresh process, timed from
outside, from the moment it is started.

A window program is timed on the X server named by DISPLAY (started with
-noreset, no window manager): to its first top-level window mapped (the
server's MapNotify) and to the first frame drawn into that window (the DAMAGE
extension's first report on it, watched from the window's creation); then it is killed. Any other program is timed
to its exit. The programs run interleaved, one run of each per round, so that
a busy spell of other work on the machine falls on all of them alike; the
first rounds only warm up (the page cache, the X server). A ratio is taken
within each round, between runs seconds apart, and the median of the rounds'
ratios is the figure.

usage: fresh_start.py [--rounds N] [--warm-up N] [--csv FILE]
         (--window NAME DIR COMMAND | --exits NAME DIR COMMAND)...
         [--ratio LABEL NUMERATOR DENOMINATOR GOAL]...
  --window   a program with a window, started in DIR; COMMAND is split as a
             shell would split it (no expansions)
  --exits    a program that ends by itself, started in DIR
  --ratio    prints "RATIO LABEL ..." with the median of the rounds' ratios
             and whether it is within GOAL ("FIGURE LABEL ..." for none); NUMERATOR and DENOMINATOR name a
             program (its first frame, or its exit; "NAME:mapped" its window
             mapped) or the difference of two, "large-small"; GOAL "-": none
Prints one line per program (medians of wall time, CPU time, peak memory and
page faults)
and one per ratio; exits with 1 when a ratio misses its goal, with 2 when a
window program ended or drew nothing within 20 seconds.
"""

import argparse
import csv
import os
import select
import shlex
import signal
import statistics
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

kTimeoutSeconds = 20.0


class Program:
    def __init__(self, kind, name, folder, command):
        self.kind = kind
        self.name = name
        self.folder = os.path.abspath(folder)
        self.argv = shlex.split(command)
        self.runs = []  # dicts of one run's figures, in milliseconds and KiB


def next_event(connection, deadline):
    """The next X event, or None once the deadline has passed."""
    while connection.pending_events() == 0:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([connection.fileno()], [], [], left)
        # A readable socket with only part of an event: pending_events reads.
    return connection.next_event()


def spawn(program):
    os.chdir(program.folder)
    start = time.monotonic_ns()
    pid = os.posix_spawnp(program.argv[0], program.argv, os.environ, file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)] if program.kind == "exits" else ())
    return pid, start


def finish(pid, kill):
    if kill:
        os.kill(pid, signal.SIGKILL)
    _, status, usage = os.wait4(pid, 0)
    return status, usage


def run_window(connection, root, program):
    deadline = time.monotonic() + kTimeoutSeconds
    pid, start = spawn(program)
    mapped = frame = None
    window = None
    while frame is None:
        event = next_event(connection, deadline)
        if event is None:
            break
        now = time.monotonic_ns()
        if event.type == X.CreateNotify and event.parent.id == root.id:
            # Watched from its creation, well before it is mapped: a window
            # watched once it is on screen is reported whole at once, drawn
            # or not.
            event.window.damage_create(damage.DamageReportRawRectangles)
            connection.flush()
        elif window is None and event.type == X.MapNotify and event.event.id == root.id:
            mapped = now
            window = event.window
        elif window is not None and event.type == connection.extension_event.DamageNotify \
                and event.drawable.id == window.id:
            frame = now
    status, usage = finish(pid, kill=True)
    if frame is None:
        sys.exit(f"fresh_start: {program.name} showed no window and drew nothing in "
                 f"{kTimeoutSeconds:.0f} s (exit status {status})")
    # The window goes with the killed process; wait until the server has let
    # it go, so that its last events do not reach the next run.
    connection.sync()
    while connection.pending_events():
        connection.next_event()
    return {"mapped": (mapped - start) / 1e6, "frame": (frame - start) / 1e6,
            "cpu": (usage.ru_utime + usage.ru_stime) * 1000, "peak": usage.ru_maxrss,
            "faults": usage.ru_minflt + usage.ru_majflt}


def run_exits(program):
    pid, start = spawn(program)
    status, usage = finish(pid, kill=False)
    end = time.monotonic_ns()
    if status != 0:
        sys.exit(f"fresh_start: {program.name} ended with status {status}")
    return {"mapped": None, "frame": (end - start) / 1e6,
            "cpu": (usage.ru_utime + usage.ru_stime) * 1000, "peak": usage.ru_maxrss,
            "faults": usage.ru_minflt + usage.ru_majflt}


def figure(programs, expression, round_index):
    """The first frame (or exit) of a program in one round ("NAME:mapped": its
    window mapped), or a difference of such."""
    def one(term):
        name, _, moment = term.partition(":")
        return programs[name].runs[round_index]["mapped" if moment == "mapped" else "frame"]
    terms = expression.split("-")
    return one(terms[0]) - sum(one(term) for term in terms[1:])


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[2])
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--warm-up", type=int, default=2)
    parser.add_argument("--csv")
    order = []

    class AddProgram(argparse.Action):
        def __call__(self, parser, namespace, values, option_string=None):
            order.append(Program(self.dest, *values))

    parser.add_argument("--window", nargs=3, action=AddProgram, dest="window")
    parser.add_argument("--exits", nargs=3, action=AddProgram, dest="exits")
    parser.add_argument("--ratio", nargs=4, action="append", default=[])
    options = parser.parse_args()
    programs = {program.name: program for program in order}
    if not order or len(programs) != len(order):
        parser.error("name each program once")

    connection = root = None
    if any(program.kind == "window" for program in order):
        connection = xdisplay.Display()
        if not connection.has_extension("DAMAGE"):
            sys.exit("fresh_start: the X server has no DAMAGE extension")
        connection.damage_query_version()
        root = connection.screen().root
        # Tells of every top-level window made, mapped or gone.
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        connection.sync()

    for round_index in range(options.warm_up + options.rounds):
        for program in order:
            run = run_window(connection, root, program) if program.kind == "window" \
                else run_exits(program)
            if round_index >= options.warm_up:
                program.runs.append(run)

    if options.csv:
        with open(options.csv, "w", newline="") as out:
            writer = csv.writer(out)
            writer.writerow(["round", "program", "mapped_ms", "frame_ms", "cpu_ms", "peak_kib",
                             "page_faults"])
            for program in order:
                for index, run in enumerate(program.runs):
                    writer.writerow([index + 1, program.name, run["mapped"], run["frame"],
                                     run["cpu"], run["peak"], run["faults"]])

    for program in order:
        def middle(key):
            return statistics.median(run[key] for run in program.runs)
        shown = (f"mapped {middle('mapped'):6.1f} ms, first frame {middle('frame'):6.1f} ms"
                 if program.kind == "window" else f"exit {middle('frame'):6.1f} ms")
        print(f"FRESH {program.name:<12} {options.rounds} runs, medians: {shown}, "
              f"CPU {middle('cpu'):6.1f} ms, peak memory {middle('peak') / 1024:6.1f} MiB, "
              f"{middle('faults'):.0f} page faults")

    missed = False
    for label, numerator, denominator, goal in options.ratio:
        ratios = sorted(figure(programs, numerator, i) / figure(programs, denominator, i)
                        for i in range(options.rounds))
        median = statistics.median(ratios)
        verdict = "none" if goal == "-" else "met" if median <= float(goal) else "MISSED"
        missed |= verdict == "MISSED"
        tops = statistics.median(figure(programs, numerator, i) for i in range(options.rounds))
        bottoms = statistics.median(figure(programs, denominator, i)
                                    for i in range(options.rounds))
        kind = "RATIO" if goal != "-" else "FIGURE"
        print(f"{kind} {label:<46} {median:5.2f}x median of {options.rounds} rounds "
              f"({ratios[0]:.2f} to {ratios[-1]:.2f}; {tops:.1f} ms against {bottoms:.1f})  "
              + (f"goal <= {goal}x: {verdict}" if goal != "-" else "(no goal)"))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
