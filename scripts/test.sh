#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test twice: once in a
# plain debug build, once with AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs each fuzz target over its seeds, and builds the program for Windows
# and runs its tests under Wine.
# Window tests run on Qt's offscreen platform; the end-to-end tests start their
# own X server (Xvfb), so no display is needed. Screenshots taken by the tests
# land in build-test/tests/artifacts/. As root, the Debian package is built,
# installed and tried as well.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
scripts/deps.sh windows

# The Windows program is built beside the Linux tests, at the lowest priority,
# in the time they leave over while they wait for their windows and servers.
# The first run on a machine builds Qt for Windows first (about 35 minutes of
# two cores, once).
windows_log="$(mktemp)"
[ -d "$(scripts/build-cross-qt.sh --path)" ] ||
  echo "Building Qt for Windows beside the Linux tests (once a machine); log: $windows_log"
# A process group of its own, to stop it whole.
setsid bash -c 'scripts/build-cross-qt.sh && nice -n 19 scripts/build-windows.sh' >"$windows_log" 2>&1 &
windows_build=$!

# Qt wants a private runtime folder; give the tests a fresh one.
XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR" "$windows_log"; [ -z "$windows_build" ] || kill -- "-$windows_build" 2>/dev/null || true' EXIT

jobs="$(nproc)"
run_suite() {  # run_suite BUILD_DIR [CMAKE_ARGS...]
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

run_suite build-test
run_suite build-asan -DQUIZ_SANITIZE=ON

# The fuzz targets, each once over its seeds (clang, with the sanitizers).
scripts/fuzz.sh --smoke

# The program cross-built for Windows (MinGW-w64) and tested under Wine.
wait "$windows_build" || { tail -n 40 "$windows_log"; echo "building for Windows failed" >&2; exit 1; }
windows_build=
scripts/test-windows.sh

# The Debian package: built twice, from two folders, and compared byte for
# byte; checked with lintian; installed and tried. Only as root (as in CI),
# since installing changes the machine.
if [ "$(id -u)" -eq 0 ]; then
  scripts/package.sh --twice --try
else
  echo "package test skipped: run scripts/package.sh --twice --try to install and try the package"
fi
