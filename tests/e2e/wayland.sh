#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows as a Wayland client, in a headless Weston of its own: runs the
# window test in which an error box and then the result window come up while
# the question window is open, with the protocol logged (WAYLAND_DEBUG), and
# checks from the log that
# - each of them is given the question window as parent (xdg_toplevel.set_parent),
#   while the error box of the start, before any window is up, has none;
# - every window announces the app id "tamsor-quiz", though the test program
#   that shows them is called otherwise.
#
# usage: wayland.sh WINDOWS_TEST
set -euo pipefail
windows_test="$1"

runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 \
  --socket=quiz-wayland --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [ -S "$runtime/quiz-wayland" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
  sleep 0.1
done
[ -S "$runtime/quiz-wayland" ] || { echo "Weston did not start" >&2; exit 1; }

WAYLAND_DISPLAY=quiz-wayland QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  "$windows_test" --gtest_filter=QuestionWindow.WithoutAQuizFileOneClickGradesWithAFailure \
  2>"$runtime/protocol.log"

# Each window as "title <- parent's title", in the order they come up.
windows="$(awk '
  / -> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@[0-9]+\)/ {
    match($0, /xdg_toplevel@[0-9]+\.set_parent/); child = substr($0, RSTART + 13, RLENGTH - 24)
    match($0, /\(xdg_toplevel@[0-9]+\)/); parent[child] = substr($0, RSTART + 14, RLENGTH - 15)
  }
  / -> xdg_toplevel@[0-9]+\.set_title\(/ {
    match($0, /xdg_toplevel@[0-9]+\.set_title/); id = substr($0, RSTART + 13, RLENGTH - 23)
    match($0, /set_title\(".*"\)/); title[id] = substr($0, RSTART + 11, RLENGTH - 13)
    print title[id] " <- " ((id in parent) ? title[parent[id]] : "(none)")
  }
  / -> xdg_toplevel@[0-9]+\.destroy\(\)/ {
    match($0, /xdg_toplevel@[0-9]+/); id = substr($0, RSTART + 13, RLENGTH - 13)
    delete parent[id]; delete title[id]
  }' "$runtime/protocol.log")"
expected="Tamsor Quiz <- (none)
ТАМСОР КРЕНДИВ <- (none)
Tamsor Quiz <- ТАМСОР КРЕНДИВ
РЕЗУЛТАТ: <- ТАМСОР КРЕНДИВ"
echo "windows, each with its parent:"
echo "$windows"
if [ "$windows" != "$expected" ]; then
  echo "FAIL expected:" >&2
  echo "$expected" >&2
  exit 1
fi

app_ids="$(sed -n 's/.* -> xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$runtime/protocol.log" | sort -u)"
echo "app ids: $app_ids"
[ "$app_ids" = "tamsor-quiz" ] || { echo "FAIL: the app id is not tamsor-quiz alone" >&2; exit 1; }
