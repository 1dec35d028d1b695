#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows as a Wayland client, in a headless Weston of its own: runs the
# window test in which an error box and then the result window come up while
# the question window is open, with the protocol logged (WAYLAND_DEBUG), and
# checks from the log that
# - each of them is given the question window as parent (xdg_toplevel.set_parent),
#   while the error box of the start, before any window is up, has none;
# - every window announces the app id "tamsor-quiz", though the test program
#   that shows them is called otherwise;
# and takes a screenshot of the program's error box at start-up (no quiz
# file), in the title bar Qt draws itself where the compositor leaves that to
# the program: the caption must show whole, clear of the window's icon and
# buttons. The screenshot lands in ARTIFACTS.
#
# usage: wayland.sh WINDOWS_TEST PROGRAM ARTIFACTS
set -euo pipefail
windows_test="$1"
program="$2"
artifacts="$3"

runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
# A black desktop without a panel, so that a window is what is not black;
# --debug lets weston-screenshooter take screenshots.
printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' >"$runtime/weston.ini"
weston --backend=headless-backend.so --use-pixman --config="$runtime/weston.ini" --idle-time=0 \
  --debug --socket=quiz-wayland --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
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

# The error box at start-up: the only window, so the screen's part that is not
# black is the box with its frame. In Qt's title bar the caption is centred
# between the icon (the bar's first 35 pixels) and the three buttons (its
# last 77); the caption is whole when what is drawn there (found as the part
# that differs from the bar's colour) keeps clear of both ends.
mkdir "$runtime/no-quiz"
(cd "$runtime/no-quiz" && exec env WAYLAND_DISPLAY=quiz-wayland QT_QPA_PLATFORM=wayland \
  "$program" >"$runtime/program.log" 2>&1) &
program_pid=$!
mkdir -p "$artifacts"
shot="$artifacts/wayland-error-box.png"
rm -f "$shot"
caption=
last=
for _ in $(seq 100); do
  rm -f "$runtime"/wayland-screenshot-*.png
  (cd "$runtime" && WAYLAND_DISPLAY=quiz-wayland weston-screenshooter >/dev/null 2>&1) || true
  taken="$(ls "$runtime"/wayland-screenshot-*.png 2>/dev/null | head -n 1)"
  if [ -n "$taken" ]; then
    read -r width height left top <<<"$(convert "$taken" -fuzz 5% -format '%@' info: | tr 'x+' '  ')"
    if [ "$height" -gt 60 ] && [ "$width" -gt 112 ]; then
      bar=$((width - 35 - 77))
      caption="$(convert "$taken" -crop "${bar}x26+$((left + 35))+$((top + 2))" +repage \
                   -fuzz 5% -format '%@' info:) in ${bar}"
      # Steady: two screenshots alike in a row, with something drawn.
      if [ "$caption" = "$last" ] && [ "${caption%%x*}" -lt "$bar" ]; then
        cp "$taken" "$shot"
        break
      fi
      last="$caption"
    fi
  fi
  sleep 0.2
done
[ -f "$shot" ] || { echo "FAIL: no error box came up (last look: ${caption:-none})" >&2; exit 1; }
echo "the caption in the title bar's free part: $caption (screenshot $shot)"
read -r drawn _ start _ <<<"$(echo "${caption%% in *}" | tr 'x+' '  ')"
if [ "$start" -lt 2 ] || [ $((start + drawn)) -gt $((bar - 3)) ]; then
  echo "FAIL: the caption is cut at an end of the title bar's free part" >&2
  exit 1
fi
