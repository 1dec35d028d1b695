#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine (Debian's wine64), in a Wine prefix of its
# own that is made on first use: $QUIZ_WINEPREFIX, by default
# ~/.cache/tamsor-quiz/wine-prefix. Wine's own messages are left out.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX="${QUIZ_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tamsor-quiz/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One at a time: ctest may start several programs at once on a new prefix.
  flock "$WINEPREFIX" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$0" wineboot --init >/dev/null 2>&1' "$wine"
fi
exec "$wine" "$@"
