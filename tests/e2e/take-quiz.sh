#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the example quiz with the real program in a real X session, as a user
# would: finds the question window by the quiz title, answers every question
# with mouse clicks (the first seven right, the last three wrong), checks that
# the result window shows 70 points and the grade Мн.Добър(5), closes it and
# checks that the program ends with status 0. Saves a screenshot of each
# window. Every step waits for what the click should show, up to a deadline,
# reading the windows over AT-SPI (quiz-window.py) in a D-Bus session of its
# own; nothing waits a fixed time.
#
# usage: take-quiz.sh PROGRAM QUIZ_FILE ARTIFACT_DIR [SCALE]   (with an X server: with-xvfb.sh)
# With SCALE 2 the program runs with QT_SCALE_FACTOR=2, as on a high-density
# screen, and the screenshots are named *-2x.png.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${TAKE_QUIZ_SESSION:-}" ]; then
  export TAKE_QUIZ_SESSION=1
  exec dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null || true" EXIT
    "$0" "$@"
  ' "$0" "$@" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)
fi
program="$1"
quiz="$2"
artifacts="$3"
scale="${4:-1}"
suffix=""
if [ "$scale" != 1 ]; then
  export QT_SCALE_FACTOR="$scale"
  suffix="-${scale}x"
fi
mkdir -p "$artifacts"
artifacts="$(cd "$artifacts" && pwd)"

work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$quiz" "$work/main.tmz"
cd "$work"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!

window_shows() {  # window_shows COMMAND ARGS...: see quiz-window.py
  /usr/bin/python3 -B "$here/quiz-window.py" "$@"
}

find_window() {  # find_window TITLE: the id of the visible window of that title
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
click() {  # click WINDOW X Y, in the window's own (unscaled) pixels
  xdotool mousemove --sync --window "$1" $(($2 * scale)) $(($3 * scale)) click 1
}

question_window="$(find_window "Обща култура")"
echo "question window: $question_window"

# Right answers of the example quiz: B A C A D B B C D A.
answers=(2 1 3 1 4 2 2 1 1 2)
option_y=(160 180 200 218)  # the middle of each option button
for i in "${!answers[@]}"; do
  shown="$(window_shows question)"
  click "$question_window" 100 "${option_y[${answers[$i]} - 1]}"
  window_shows checked "${answers[$i]}"
  if [ "$i" -eq 0 ]; then
    import -window "$question_window" "$artifacts/question-window$suffix.png"
  fi
  click "$question_window" 240 264  # СЛЕДВАЩ ВЪПРОС
  if [ "$i" -lt $((${#answers[@]} - 1)) ]; then
    window_shows question-after "$shown"
  fi
done

result_window="$(find_window "РЕЗУЛТАТ:")"
echo "result window: $result_window"
window_shows result 70 "Мн.Добър(5)"
import -window "$result_window" "$artifacts/result-window$suffix.png"
click "$result_window" 40 188  # Добре

status=0
wait "$pid" || status=$?
pid=
echo "program ended with status $status"
[ "$status" -eq 0 ]
