#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program with its Windows installer under Wine, silently, in a
# fresh Wine prefix: checks the installed files, the Start menu entry, the
# .tmz file type and the uninstall entry; with a display, starts the
# installed program as the Start menu entry does (in the example's folder)
# and waits for its question window; then uninstalls and checks that
# everything is gone.
#
# usage: installer-wine.sh INSTALLER.exe   (for the program's window: under with-xvfb.sh)
set -euo pipefail
installer="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../packaging/windows/wine-run.sh"

export QUIZ_WINEPREFIX
QUIZ_WINEPREFIX="$(mktemp -d)/prefix"
pid=
trap 'kill "$pid" 2>/dev/null || true; WINEPREFIX="$QUIZ_WINEPREFIX" wineserver64 -k 2>/dev/null || true
      rm -rf "$(dirname "$QUIZ_WINEPREFIX")"' EXIT
PATH="/usr/lib/wine:$PATH"
drive_c="$QUIZ_WINEPREFIX/drive_c"
program_folder="$drive_c/Program Files/Tamsor Quiz"
link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamsor Quiz.lnk"

fail() { echo "FAIL: $*" >&2; exit 1; }
registry() {  # registry KEY [VALUE]: the data of a registry value ("(Default)" without VALUE)
  "$wine_run" reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *${2:-(Default)} *REG_[A-Z]* *//p"
}

"$wine_run" "$installer" /S
for file in tamsor-quiz.exe uninstall.exe ПРОЧЕТИ.txt Пример/main.tmz; do
  [ -f "$program_folder/$file" ] || fail "not installed: $file"
done
[ -f "$link" ] || fail "no Start menu entry"
[ "$(registry 'HKCR\.tmz')" = TamsorQuiz.Quiz ] || fail ".tmz is not the program's file type"
command="$(registry 'HKCR\TamsorQuiz.Quiz\shell\open\command')"
[ "$command" = '"C:\Program Files\Tamsor Quiz\tamsor-quiz.exe" "%1"' ] ||
  fail ".tmz files open with: $command"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TamsorQuiz'
[ "$(registry "$uninstall_key" DisplayName)" = "Tamsor Quiz" ] || fail "no uninstall entry"
echo "installed: files, Start menu entry, .tmz file type, uninstall entry"

if [ -n "${DISPLAY:-}" ]; then
  # As the Start menu entry starts it: in the example's folder.
  (cd "$program_folder/Пример" && exec "$wine_run" "C:\\Program Files\\Tamsor Quiz\\tamsor-quiz.exe") &
  pid=$!
  window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Обща култура$' | head -n 1)"
  [ -n "$window" ] || fail "the installed program showed no question window"
  echo "the installed program shows the example quiz: window $window"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  wineserver64 -k 2>/dev/null || true
fi

"$wine_run" 'C:\Program Files\Tamsor Quiz\uninstall.exe' /S
# The uninstaller runs from a copy of itself and returns at once.
for _ in $(seq 60); do [ -e "$program_folder" ] || break; sleep 1; done
[ ! -e "$program_folder" ] || fail "left behind: $(ls "$program_folder")"
[ ! -e "$link" ] || fail "Start menu entry left behind"
[ -z "$(registry 'HKCR\.tmz')" ] || fail ".tmz file type left behind"
echo "uninstalled: nothing left"
