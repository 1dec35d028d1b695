#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with its own X server: Xvfb picks a free display number itself
# (-displayfd), so that runs side by side never race for one.
# usage: with-xvfb.sh WIDTHxHEIGHT COMMAND [ARG...]
set -euo pipefail
size="$1"
shift
fifo_dir="$(mktemp -d)"
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo_dir/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
read -r -t 30 number < "$fifo_dir/display"
export DISPLAY=":$number"
"$@"
