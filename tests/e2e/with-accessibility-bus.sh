#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a fresh D-Bus session with the accessibility bus, as a
# desktop session would have it. Run with an X server (with-xvfb.sh).
# usage: with-accessibility-bus.sh COMMAND [ARG...]
set -euo pipefail
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  "$@"
' bash "$@" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)
