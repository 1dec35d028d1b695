#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the example quiz with the Windows program under Wine, as a Windows
# user would: the program and the quiz in C:\Тестове\История, started in
# that folder, the quiz answered with the keyboard (the first seven right, the
# last three wrong), the result window's points and grade compared with the
# expected picture of them, the result window closed with Enter, status 0.
# Saves screenshots of both windows as wine-*.png.
#
# usage: take-quiz-wine.sh PROGRAM.exe QUIZ_FILE EXPECTED_GRADE.png ARTIFACT_DIR
#        (with an X server: with-xvfb.sh; Wine through packaging/windows/wine-run.sh)
set -euo pipefail
program="$1"
quiz="$2"
expected="$(realpath "$3")"
artifacts="$4"
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../packaging/windows/wine-run.sh"
mkdir -p "$artifacts"
artifacts="$(cd "$artifacts" && pwd)"

export WINEPREFIX="${QUIZ_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tamsor-quiz/wine-prefix}"
"$wine_run" cmd /c exit 0  # makes the prefix on first use
folder="$WINEPREFIX/drive_c/Тестове/История"
rm -rf "$WINEPREFIX/drive_c/Тестове"
mkdir -p "$folder"
cp "$program" "$folder/tamsor-quiz.exe"
cp "$quiz" "$folder/main.tmz"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$WINEPREFIX/drive_c/Тестове"' EXIT
cd "$folder"
"$wine_run" tamsor-quiz.exe &
pid=$!

find_window() {  # find_window TITLE: the id of the visible window of that title
  timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
key() {  # key WINDOW KEY: one key press to that window, once it has the focus
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --window "$1" "$2"
  sleep 0.3
}

question_window="$(find_window "Обща култура")"
echo "question window: $question_window"
sleep 1
# Right answers of the example quiz: B A C A D B B C D A; 1 to 4 choose A to D.
answers=(2 1 3 1 4 2 2 1 1 2)
for i in "${!answers[@]}"; do
  key "$question_window" "${answers[$i]}"
  if [ "$i" -eq 0 ]; then
    import -window "$question_window" "$artifacts/wine-question-window.png"
  fi
  key "$question_window" Return
done

result_window="$(find_window "РЕЗУЛТАТ:")"
echo "result window: $result_window"
sleep 1
import -window "$result_window" "$artifacts/wine-result-window.png"
# The window's lines with the points and the grade: their pixels must be the
# expected ones (70 points, "Мн.Добър(5)").
geometry="$(identify -format '%wx%h' "$expected")"
convert "$artifacts/wine-result-window.png" -crop "$geometry+0+0" +repage \
        "$artifacts/wine-result-grade.png"
difference="$(compare -metric AE "$expected" "$artifacts/wine-result-grade.png" null: 2>&1 || true)"
echo "pixels different from $expected: $difference"
[ "$difference" = 0 ]
sleep 0.6  # Enter closes the result window once it has been up for half a second
key "$result_window" Return

status=0
wait "$pid" || status=$?
pid=
echo "program ended with status $status"
[ "$status" -eq 0 ]
