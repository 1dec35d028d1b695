#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line, where no window opens: --help and --version
# answer on standard output with status 0 and need no display; a wrong
# command line is one line on standard error and status 2 (told once Qt has
# taken its own options, so on the offscreen platform here).
# usage: command-line.sh PROGRAM VERSION
set -euo pipefail
program="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
# Each case: platform|arguments (split at blanks)|status|first line of stdout|stderr
while IFS='|' read -r platform arguments status out err; do
  got=0
  # shellcheck disable=SC2086  # the arguments are meant to split
  env -u DISPLAY -u WAYLAND_DISPLAY ${platform:+QT_QPA_PLATFORM="$platform"} \
    "$program" $arguments >stdout.txt 2>stderr.txt || got=$?
  got_err="$(grep -v '^QStandardPaths:' stderr.txt || true)"
  if [ "$got" -ne "$status" ] || [ "$(head -n 1 stdout.txt)" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAILED: '$arguments' (QT_QPA_PLATFORM='$platform'): status $got, stdout, stderr:"
    cat stdout.txt stderr.txt
    failures=$((failures + 1))
  else
    echo "ok: '$arguments': status $got"
  fi
done <<CASES
|--version|0|tamsor-quiz $version|
|--help|0|Употреба: tamsor-quiz [--choose] [ТЕСТ]|
|-h x.tmz|0|Употреба: tamsor-quiz [--choose] [ТЕСТ]|
|--bogus --version|0|tamsor-quiz $version|
|-style Fusion --version|0|tamsor-quiz $version|
offscreen|--bogus|2||tamsor-quiz: непозната настройка „--bogus“ (вижте tamsor-quiz --help)
offscreen|-style Fusion --choose -x|2||tamsor-quiz: непозната настройка „-x“ (вижте tamsor-quiz --help)
offscreen|one.tmz two.tmz|2||tamsor-quiz: може да се отвори само един тест, а „two.tmz“ е втори (вижте tamsor-quiz --help)
CASES
# The help names every option it has.
for option in --choose --help --version; do
  "$program" --help | grep -q -e "^  $option " || { echo "FAILED: --help lacks $option"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ]
