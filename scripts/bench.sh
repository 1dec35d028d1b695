#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, into build-bench/) and runs them all, each
# figure a ratio against a floor measured in the same run:
#   fresh      as a learner meets them, each run a fresh process timed from
#              outside (bench/fresh_start.py): the program's start to its
#              question window's first frame under Xvfb, against a window
#              showing one line of text and an empty one; loading as the
#              start-up with a quiz of 10^5 questions less the start-up with
#              three, against a streaming read of the file (wc -l)
#   start-up   the program's start to its question window, against an empty
#              window, on Qt's offscreen platform and under Xvfb (hyperfine),
#              in-process: each program ends itself once its window is shown
#   loading    LoadQuizFile on generated quizzes of 10^5 and 10^6 questions
#              (and on the file that costs the most memory per byte),
#              against a streaming read of the file (64 KiB at a time,
#              counting line ends) and against reading it all into memory;
#              peak memory against the file's size
#   frames     the first frame of each window against a later one
#   line 5     a count of 2147483647 on a file of one question, against 1
#   clicking   one answer and the next question shown, near the end of a quiz
#              of 10^5 questions against its start
#   quiz-check peak memory checking and converting hostile and large files,
#              against the file's size (bench/quiz-check-memory.sh)
# The generated quiz files live in a temporary folder, removed at the end.
#   scripts/bench.sh           everything
#   scripts/bench.sh --quick   without the quiz of 10^6 questions and with
#                              fewer start-up runs
# Exit status 1 when any goal is missed (the summary marks it MISSED), 0 when
# all are met.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

scripts/deps.sh bench

build="${QUIZ_BENCH_BUILD:-build-bench}"  # where to build; build-bench/ unless set
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUIZ_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quiz-bench-make quiz-bench-load \
  quiz-bench-memory quiz-bench-click quiz-bench-start quiz-bench-empty quiz-bench-frames \
  quiz-check tamsor-quiz
bin="$(cd "$build" && pwd)/bench"
program="$(cd "$build" && pwd)/app/tamsor-quiz"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Qt wants a private runtime folder.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
summary="$work/summary"
: >"$summary"

echo "== Generating quiz files"
data="$work/data"
mkdir "$data"
sizes=(100000 1000000)
$quick && sizes=(100000)
for n in "${sizes[@]}"; do "$bin/quiz-bench-make" "$n" "$data/questions-$n.tmz"; done
"$bin/quiz-bench-make" --worst-case 1000000 "$data/worst-case-1000000.tmz"
"$bin/quiz-bench-make" --no-closing 1 "$data/count-1.tmz"
"$bin/quiz-bench-make" --no-closing --count 2147483647 1 "$data/count-2147483647.tmz"
ls -l "$data"
# On disk before anything is timed: the kernel writing back 600 MB while a
# program starts would land in that program's figures.
sync

# start_up LABEL: times the empty window, the window with one line of text
# and the program's start (in a folder holding the three-question quiz as
# main.tmz), interleaved: each round runs each of the three once (hyperfine
# --runs 1), so that a busy spell of other work on the machine falls on all
# three alike; the first round only warms up. Prints the ratios of the
# medians and of the fastest runs. The goals: within 1.2x of the empty window
# and within 1.05x of the window with text, judged on the fastest runs, which
# other work disturbs least, with the medians beside them.
runs=21
$quick && runs=9
start="$work/start"
mkdir "$start"
cp tests/data/three.tmz "$start/main.tmz"
start_up() {
  local label="$1" round
  for round in $(seq 0 "$runs"); do
    (cd "$start" && hyperfine --style none -N --runs 1 \
      --export-csv "$work/start-$label-$round.csv" \
      -n empty "$bin/quiz-bench-empty" -n text "$bin/quiz-bench-empty --text" \
      -n quiz "$bin/quiz-bench-start") >/dev/null
  done
  rm "$work/start-$label-0.csv"
  awk -F, -v label="$label" '
    function middle(name,   i, j, k, v, t) {
      k = count[name]
      for (i = 1; i <= k; ++i) v[i] = time[name, i]
      for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    FNR > 1 {
      k = ++count[$1]; time[$1, k] = $2
      if (!($1 in fastest) || $2 < fastest[$1]) fastest[$1] = $2
      cpu = $5 + $6  # user and system time of the process
      if (!($1 in least) || cpu < least[$1]) least[$1] = cpu
    }
    END {
      printf "START %-8s %d runs each: empty window median %.1f ms, fastest %.1f; with text %.1f, %.1f; program %.1f, %.1f\n",
        label, count["quiz"], middle("empty") * 1000, fastest["empty"] * 1000,
        middle("text") * 1000, fastest["text"] * 1000, middle("quiz") * 1000, fastest["quiz"] * 1000
      ratio = fastest["quiz"] / fastest["empty"]
      printf "RATIO start-up, %-37s %5.2fx fastest  %5.2fx median  goal <= 1.2x:  %-6s (program / empty window)\n",
        label, ratio, middle("quiz") / middle("empty"), ratio <= 1.2 ? "met" : "MISSED"
      ratio = fastest["quiz"] / fastest["text"]
      printf "RATIO start-up, %-37s %5.2fx fastest  %5.2fx median  goal <= 1.05x: %-6s (program / window with one line of text)\n",
        label, ratio, middle("quiz") / middle("text"), ratio <= 1.05 ? "met" : "MISSED"
      # CPU time, which waiting for a busy machine does not lengthen; on X
      # it leaves out the X server'"'"'s work.
      printf "CPU   start-up, %-37s least CPU time: empty window %.1f ms, with text %.1f, program %.1f: %.2fx and %.2fx\n",
        label, least["empty"] * 1000, least["text"] * 1000, least["quiz"] * 1000,
        least["quiz"] / least["empty"], least["quiz"] / least["text"]
    }' "$work/start-$label"-*.csv | tee -a "$summary"
}

# first_frames LABEL: the first frame of each window against a later one
# (quiz-bench-frames); they must be the same.
first_frames() {
  local label="$1" verdict=met
  mkdir -p "$work/frames-$label"
  (cd "$start" && "$bin/quiz-bench-frames" "$work/frames-$label") | tee "$work/frames" || verdict=MISSED
  printf "RATIO first frames, %-33s %s       goal: complete: %s\n" "$label" \
    "$(grep -c ' same$' "$work/frames") of 2 windows the same as later" "$verdict" | tee -a "$summary"
}

echo "== Start-up, offscreen platform"
QT_QPA_PLATFORM=offscreen start_up offscreen
QT_QPA_PLATFORM=offscreen first_frames offscreen

echo "== Start-up, Xvfb"
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb start_up Xvfb
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb first_frames Xvfb

echo "== Start-up and loading in fresh processes, Xvfb"
# The program itself, started in a folder whose main.tmz holds three
# questions or 10^5, against the window with one line of text and the empty
# one (both staying open like the program), and `wc -l` on the same files;
# the least a loader that keeps every byte of the file pays is the file
# streamed into memory reserved at once (quiz-bench-memory keep), and the
# least a loader that keeps it line by line pays is the same with a call for
# each line's end and a copy of each line (quiz-bench-memory lines).
mkdir "$work/large"
ln -s "$data/questions-100000.tmz" "$work/large/main.tmz"
fresh_rounds=21
$quick && fresh_rounds=9
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb /usr/bin/python3 -B bench/fresh_start.py \
  --rounds "$fresh_rounds" --csv "$work/fresh.csv" \
  --window empty "$start" "$bin/quiz-bench-empty --stay" \
  --window text "$start" "$bin/quiz-bench-empty --text --stay" \
  --window quiz "$start" "$program" \
  --window large "$work/large" "$program" \
  --exits wc_small "$start" "wc -l main.tmz" \
  --exits wc_large "$work/large" "wc -l main.tmz" \
  --exits keep_small "$start" "$bin/quiz-bench-memory keep main.tmz" \
  --exits keep_large "$work/large" "$bin/quiz-bench-memory keep main.tmz" \
  --exits lines_small "$start" "$bin/quiz-bench-memory lines main.tmz" \
  --exits lines_large "$work/large" "$bin/quiz-bench-memory lines main.tmz" \
  --ratio "start-up, fresh, against the window with text" quiz text 1.05 \
  --ratio "start-up, fresh, against the empty window" quiz empty 1.2 \
  --ratio "window mapped, fresh, against the one with text" quiz:mapped text:mapped - \
  --ratio "the window with text against the empty one" text empty - \
  --ratio "loading 10^5 questions, fresh, against wc -l" large-quiz wc_large-wc_small 2 \
  --ratio "keeping the file's bytes against wc -l" keep_large-keep_small wc_large-wc_small - \
  --ratio "loading 10^5 questions against keeping the bytes" large-quiz keep_large-keep_small - \
  --ratio "keeping the bytes line by line against wc -l" lines_large-lines_small wc_large-wc_small - \
  --ratio "loading 10^5 questions against keeping line by line" large-quiz lines_large-lines_small - \
  | tee "$work/fresh" || echo "fresh_start.py exited with status $? (1: a goal was missed)"
grep -E '^(RATIO|FIGURE)' "$work/fresh" >>"$summary"

echo "== Loading"
# A benchmark program exits with 1 when it missed a goal; the summary says
# which, so go on to the next.
"$bin/quiz-bench-load" "$data" --benchmark_enable_random_interleaving=true | tee "$work/load" ||
  echo "quiz-bench-load exited with status $? (1: a goal was missed)"
grep '^RATIO' "$work/load" >>"$summary"

echo "== Peak memory"
for file in "$data"/*.tmz; do
  for mode in floor load; do "$bin/quiz-bench-memory" "$mode" "$file"; done
done | tee "$work/memory"
# value KEY: the number after "KEY=" on the line awk is reading.
memory_ratios='
  function value(key,   i) {
    for (i = 1; i <= NF; ++i) if (index($i, key "=") == 1) return substr($i, length(key) + 2) + 0
  }
  # Realistic quizzes within 1.2x of their size, the worst case within 3x.
  $2 == "load" && $3 ~ /^(questions|worst-case)/ {
    goal = $3 ~ /^questions/ ? 1.2 : 3.0
    printf "RATIO peak memory against file size, %-16s %5.2fx       goal <= %.1fx: %s\n",
      $3, value("peak/file"), goal, value("peak/file") <= goal ? "met" : "MISSED"
  }
  $2 == "load" && $3 == "count-1.tmz" { one = value("peak_mib") }
  $2 == "load" && $3 == "count-2147483647.tmz" { huge = value("peak_mib") }
  END {
    if (one > 0 && huge > 0) {
      printf "RATIO peak memory, N = 2147483647 against N = 1      %5.2fx       goal <= 1.2x: %s\n",
        huge / one, huge / one <= 1.2 ? "met" : "MISSED"
    }
  }'
awk "$memory_ratios" "$work/memory" >>"$summary"

echo "== Clicking"
QT_QPA_PLATFORM=offscreen "$bin/quiz-bench-click" "$data/questions-100000.tmz" \
  --benchmark_enable_random_interleaving=true | tee "$work/click" ||
  echo "quiz-bench-click exited with status $? (1: a goal was missed)"
grep '^RATIO' "$work/click" >>"$summary"

echo "== quiz-check, peak memory"
mkdir "$work/quiz-check"
bench/quiz-check-memory.sh "$(cd "$build" && pwd)/tools/quiz-check/quiz-check" \
  "$bin/quiz-bench-make" "$work/quiz-check" | tee -a "$summary"
rm -rf "$work/quiz-check"

echo
echo "== Summary"
cat "$summary"
missed="$(grep -c 'MISSED' "$summary" || true)"
if [ "$missed" -gt 0 ]; then
  echo "== $missed goal(s) MISSED"
  exit 1
fi
echo "== Every goal met"
