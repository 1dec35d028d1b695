#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program (scripts/build-windows.sh) and runs its tests
# under Wine: the unit tests, the window tests on Qt's Windows platform and
# the example quiz taken with the keyboard, in an X server of their own (Xvfb)
# with a window manager; then the installer.
#   scripts/test-windows.sh           all of it
#   scripts/test-windows.sh --rules   the quiz rules' tests only, which need no Qt
# The Wine prefix is ~/.cache/tamsor-quiz/wine-prefix ($QUIZ_WINEPREFIX),
# made on first use.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --rules ]; then
  scripts/build-windows.sh --rules
  ctest --test-dir build-windows/rules --output-on-failure --parallel 2
  exit 0
fi
scripts/build-windows.sh
# One X server with a window manager for all of them (see tests/CMakeLists.txt),
# and a Wine server that starts on it: one left over from another X server
# would keep its desktop there.
WINEPREFIX="${QUIZ_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tamsor-quiz/wine-prefix}" \
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
tests/e2e/with-xvfb.sh 1024x768 tests/e2e/with-window-manager.sh \
  ctest --test-dir build-windows/program --output-on-failure --parallel 2
version="$(sed -n 's/^project(tamsor-quiz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
tests/e2e/with-xvfb.sh 1024x768 tests/e2e/with-window-manager.sh tests/e2e/installer-wine.sh \
  "build-windows/tamsor-quiz-$version-windows-installer.exe"
