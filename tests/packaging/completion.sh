#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quiz-check's bash completion as bash-completion finds it: installed with
# `cmake --install` into a scratch folder given to bash-completion as a data
# folder, loaded by bash-completion's own loader, and asked to complete
# command lines in a folder of quiz, text and GIFT files.
#   completion.sh BUILD_DIR
set -euo pipefail

build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
mkdir "$root/files" "$root/files/folder"
touch "$root/files/"{quiz.tmz,notes.txt,moodle.gift,picture.png}

# What bash offers at the end of each line, sorted.
static_cases=(
  "quiz-check --fr|--from-aiken --from-gift"
  "quiz-check --to-t|--to-text"
  "quiz-check |folder/ quiz.tmz"
  "quiz-check --from-gift |folder/ moodle.gift notes.txt"
  "quiz-check --from-gift moodle.gift |folder/ quiz.tmz"
  "quiz-check --from-aiken |folder/ notes.txt"
  "quiz-check --to-text quiz.tmz |folder/ notes.txt"
  "quiz-check --to-gift quiz.tmz |folder/ moodle.gift"
  "quiz-check --convert notes.txt |folder/ quiz.tmz"
  "quiz-check --title |"
  "quiz-check --tw |"
)

XDG_DATA_DIRS="$root/usr/share" bash --norc --noprofile -s -- "${static_cases[@]}" <<'SCRIPT'
set -u
cd "$XDG_DATA_DIRS/../../files"
source /usr/share/bash-completion/bash_completion
__load_completion quiz-check || { echo "FAILED: bash-completion finds no completion for quiz-check"; exit 1; }
function="$(complete -p quiz-check | sed -n 's/.*-F \([^ ]*\) .*/\1/p')"
failed=0
for case in "$@"; do
  line="${case%%|*}"
  expected="${case#*|}"
  read -r -a COMP_WORDS <<<"$line"
  [[ "$line" == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$line"
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" quiz-check "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  # bash-completion leaves folders without their slash; bash adds it.
  offered=()
  for word in "${COMPREPLY[@]}"; do
    [ -d "$word" ] && word="$word/"
    offered+=("$word")
  done
  offered="$(printf '%s\n' "${offered[@]}" | LC_ALL=C sort | tr '\n' ' ')"
  offered="${offered% }"
  offered="${offered# }"
  if [ "$offered" != "$expected" ]; then
    echo "FAILED: '$line<Tab>' offers '$offered', not '$expected'"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "quiz-check's completion offers the right options and files"
exit "$failed"
SCRIPT
