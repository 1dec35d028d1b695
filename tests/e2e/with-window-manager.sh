#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with the openbox window manager on the X server of $DISPLAY
# (with-xvfb.sh), as a desktop has one. Wine waits up to two seconds for a
# window manager each time a window is hidden, so its programs need one.
# usage: with-window-manager.sh COMMAND [ARG...]
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null || true; wait "$window_manager" 2>/dev/null || true' EXIT
# Ready once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
