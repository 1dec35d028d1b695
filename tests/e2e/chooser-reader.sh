#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs chooser-reader.py in a fresh D-Bus session with the accessibility bus,
# as a desktop session would have it. Run with an X server (with-xvfb.sh).
# usage: chooser-reader.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  /usr/bin/python3 -B "$0" "$1"
' "$here/chooser-reader.py" "$1" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)
