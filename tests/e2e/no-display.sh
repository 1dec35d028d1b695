#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a graphical display the program says so in one line on standard
# error and ends with status 1 (Qt alone would abort with a page of advice).
# usage: no-display.sh PROGRAM
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
# Each case: the platform Qt is asked for (empty: its default) and DISPLAY.
for case in "xcb|" "|" "xcb|:4095"; do
  platform="${case%%|*}"
  display="${case#*|}"
  if [ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display#:}" ]; then
    echo "skipped: a display $display exists here"
    continue
  fi
  status=0
  env -u WAYLAND_DISPLAY -u DISPLAY ${display:+DISPLAY="$display"} QT_QPA_PLATFORM="$platform" \
    "$program" >stdout.txt 2>stderr.txt || status=$?
  said="$(cat stderr.txt)"
  if [ "$status" -ne 1 ] || [ "$said" != "tamsor-quiz: no graphical display is available" ] ||
     [ -s stdout.txt ]; then
    echo "FAILED: QT_QPA_PLATFORM='$platform' DISPLAY='$display': status $status, stderr:"
    cat stderr.txt
    failures=$((failures + 1))
  else
    echo "ok: QT_QPA_PLATFORM='$platform' DISPLAY='$display': status 1, one line"
  fi
done
[ "$failures" -eq 0 ]
