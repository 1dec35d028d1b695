#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quiz-check.exe under Wine, in a folder named in Cyrillic: it converts there,
# keeps an existing output without --force, and when it is killed in the
# middle of converting a large text, leaves either no output or the earlier
# file untouched, and no temporary file beside it; the next run succeeds.
#   killed-under-wine.sh WINE_RUN QUIZ_CHECK_EXE EXAMPLE_QUIZ
set -euo pipefail
wine_run="$(realpath "$1")"
exe="$(realpath "$2")"
example="$(realpath "$3")"

work="$(mktemp -d "${TMPDIR:-/tmp}/quiz-check-wine.XXXXXX")"
trap 'rm -rf "$work"' EXIT
folder="$work/Тестове/История"
mkdir -p "$folder"
cd "$folder"
shopt -s nullglob dotglob

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs quiz-check.exe here; its status in $status, its output in out.txt and err.txt.
run() {
  status=0
  "$wine_run" "$exe" "$@" >out.txt 2>err.txt || status=$?
}

# The temporary files of OUTPUT: quiz-check names them .OUTPUT.<unique>.
temporaries() {
  local found=(".$1".*)
  echo "${#found[@]}"
}

# Whether a temporary file of OUTPUT has bytes in it: is being written.
being_written() {
  local file
  for file in ".$1".*; do
    [ -s "$file" ] && return 0
  done
  return 1
}

# --- A conversion in the Cyrillic folder, and an output that is kept ---
cp "$example" original.tmz
run --to-text original.tmz quiz.txt
[ "$status" = 0 ] || fail "--to-text: status $status: $(cat err.txt)"
run --convert quiz.txt main.tmz
[ "$status" = 0 ] || fail "--convert: status $status: $(cat err.txt)"
cmp -s main.tmz "$example" || fail "--convert did not give the example quiz back byte for byte"
grep -q '^Проблеми: няма$' out.txt || fail "--convert: no 'Проблеми: няма' in its listing"
echo changed >>quiz.txt
run --convert quiz.txt main.tmz
[ "$status" = 2 ] || fail "an existing output: status $status, not 2"
grep -q '^quiz-check: main.tmz: файлът вече съществува; добавете --force, за да бъде заменен$' err.txt ||
  fail "an existing output: $(cat err.txt)"
cmp -s main.tmz "$example" || fail "an existing output was changed without --force"
# A path as a Windows user types it, through the drive Wine gives the host's /.
run --convert quiz.txt "Z:${folder//\//\\}\\нов.tmz"
[ "$status" = 1 ] || fail "a Windows path: status $status, not 1 (a problem: the line added)"
[ -f нов.tmz ] || fail "a Windows path: no нов.tmz"

# --- Killed while converting a large text ---
# 100 000 questions: 14 MB of text, about 10 MB of quiz file.
awk 'BEGIN {
  n = 100000
  printf "Тест\n\nГолям тест\n\n%d\n", n
  for (i = 1; i <= n; i++)
    printf "Въпрос %d:\nКолко е %d плюс едно?\n%d\n%d\n%d\nнула\nA\n\n1\n\n", i, i, i + 1, i + 2, i
  printf "\n\n%d\n\n40\n\n85\n", n
}' >big.txt

# Starts the conversion and kills Wine's process for it (what taskkill /F
# does) the moment its temporary file is being written.
convert_and_kill() {
  "$wine_run" "$exe" --convert big.txt big.tmz "$@" >/dev/null 2>&1 &
  local pid=$!
  local seen=0
  while kill -0 "$pid" 2>/dev/null; do
    if being_written big.tmz; then
      kill -KILL "$pid"
      seen=1
      break
    fi
  done
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  [ "$seen" = 1 ] || fail "the temporary file of big.tmz was never seen being written (status $status)"
  [ "$status" = 137 ] || fail "the run was not killed: status $status"
  # Windows removes the file when the dead process's handles close: at once,
  # or within seconds while Wine notices the death.
  for _ in $(seq 200); do
    [ "$(temporaries big.tmz)" = 0 ] && return
    sleep 0.1
  done
  fail "a temporary file was left: $(ls -a)"
}

"$wine_run" "$exe" --version >/dev/null  # Wine started, so that its start is not timed
convert_and_kill
[ ! -e big.tmz ] || fail "killed without an earlier file: big.tmz was left ($(stat -c %s big.tmz) bytes)"

cp "$example" big.tmz
convert_and_kill --force
cmp -s big.tmz "$example" || fail "killed with --force: the earlier big.tmz was changed"

# --- The next run succeeds ---
run --convert big.txt big.tmz --force
[ "$status" = 0 ] || fail "the run after the kills: status $status: $(cat err.txt)"
grep -q '^Въпроси: 100000$' out.txt || fail "the run after the kills: $(grep -m1 '^Въпроси' out.txt)"
[ "$(temporaries big.tmz)" = 0 ] || fail "a temporary file after a whole run: $(ls -a)"
echo "quiz-check.exe: converted in a Cyrillic folder; killed twice, nothing half written"
