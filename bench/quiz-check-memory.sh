#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of quiz-check against the size of the file it works on, for
# inputs that once cost it many times their size (every line kept as its own
# string, a text outside Windows-1251 with an error stored for each
# character, a file read while growing step by step):
#   check    100 MB of CR bytes, a sparse file of zeros, a generated quiz of
#            10^6 questions, the loader's own worst case (the most memory per
#            byte), a UTF-16 text
#   convert  18 MB of text outside Windows-1251, 100 MB of LF-only line ends
#            (the quiz file is twice the text), 50 MB of UTF-16
# Peak memory is the maximum resident set size from GNU time (/usr/bin/time
# -v). "The file" is the larger of what is read and what is written. Goal:
# at most 2x.
#   bench/quiz-check-memory.sh QUIZ_CHECK QUIZ_BENCH_MAKE FOLDER
# FOLDER receives the inputs (several hundred megabytes; on a sparse-capable
# file system the sparse file takes no room); QUIZ_BENCH_SPARSE_MB sets the
# sparse file's size (512 by default). Prints one RATIO line an input.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 QUIZ_CHECK QUIZ_BENCH_MAKE FOLDER" >&2
  exit 2
fi
quiz_check="$1"
make_quiz="$2"
work="$3"
sparse_mb="${QUIZ_BENCH_SPARSE_MB:-512}"

head -c 100000000 /dev/zero | tr '\0' '\r' >"$work/cr-100mb.tmz"
truncate -s "${sparse_mb}M" "$work/sparse-zeros.tmz"
"$make_quiz" 1000000 "$work/questions-1000000.tmz" >/dev/null
"$make_quiz" --worst-case 1000000 "$work/worst-case-1000000.tmz" >/dev/null
# 18 MB of Chinese text: every character an error of the conversion.
line="中文字符测试中文字符测试中文字符测试中文字符测试中文字符测试"
{ yes "$line" || true; } | head -c 18000000 >"$work/outside-1251-18mb.txt"
head -c 100000000 /dev/zero | tr '\0' '\n' >"$work/lf-100mb.txt"
# UTF-16 with its byte-order mark, from the example quiz's text.
{ yes "Въпрос с отговори на кирилица" || true; } | head -c 50000000 | iconv -f UTF-8 -t UTF-16 \
  >"$work/utf16-50mb.txt"

# peak_kib COMMAND...: the maximum resident set size of COMMAND, in KiB.
# quiz-check exits with 1 or 2 for a file with problems or a refused one.
peak_kib() {
  { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } |
    awk '/Maximum resident set size/ { print $6 }'
}

# ratio MODE INPUT [OUTPUT]: runs quiz-check and prints peak / file size.
ratio() {
  local mode="$1" input="$2" output="${3:-}" size peak written
  size=$(stat -c %s "$input")
  if [ "$mode" = check ]; then
    peak=$(peak_kib "$quiz_check" --separator . "$input")
  else
    rm -f "$output"
    peak=$(peak_kib "$quiz_check" --separator . --convert "$input" "$output")
    if [ -e "$output" ]; then
      written=$(stat -c %s "$output")
      [ "$written" -le "$size" ] || size="$written"
      rm -f "$output"
    fi
  fi
  awk -v mode="$mode" -v name="$(basename "$input")" -v peak="$peak" -v size="$size" 'BEGIN {
    r = peak * 1024 / size
    printf "RATIO quiz-check peak memory, %-7s %-26s %5.2fx       goal <= 2.0x: %-6s (%.0f MiB, file %.0f MiB)\n",
      mode, name, r, r <= 2 ? "met" : "MISSED", peak / 1024, size / 1048576
  }'
}

for file in cr-100mb.tmz sparse-zeros.tmz questions-1000000.tmz worst-case-1000000.tmz \
            utf16-50mb.txt; do
  ratio check "$work/$file"
done
for file in outside-1251-18mb.txt lf-100mb.txt utf16-50mb.txt; do
  ratio convert "$work/$file" "$work/converted.tmz"
done
