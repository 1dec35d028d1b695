#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs orca-speech.py in a fresh D-Bus session with the accessibility bus and
# the openbox window manager, as a desktop session would have it. Run with an
# X server (with-xvfb.sh).
# usage: orca-speech.sh PROGRAM DATA_DIR LOG
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  openbox --sm-disable >/dev/null 2>&1 &
  window_manager=$!
  trap "kill $launcher $window_manager 2>/dev/null || true" EXIT
  /usr/bin/python3 -B "$0" "$1" "$2" "$3"
' "$here/orca-speech.py" "$1" "$2" "$3" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)
