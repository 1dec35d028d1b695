#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench/) and runs them all, each
# figure a ratio against a floor measured in the same run:
#   start-up   the program's start to its question window, against an empty
#              window, on Qt's offscreen platform and under Xvfb (hyperfine)
#   loading    LoadQuizFile on generated quizzes of 10^5 and 10^6 questions
#              (and on the file that costs the most memory per byte),
#              against reading the file and finding its line ends; peak memory
#              against the file's size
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
  quiz-bench-memory quiz-bench-click quiz-bench-start quiz-bench-empty quiz-check
bin="$(cd "$build" && pwd)/bench"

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

# start_up LABEL: times the empty window, the window with text and the
# program's start (in a folder holding the three-question quiz as main.tmz),
# and prints the ratios. hyperfine runs one command's runs back to back; on a
# machine busy with other work, rounds of all three in turn keep a busy spell
# from falling on one command only. The goal is judged on each command's
# fastest run, which other work disturbs least; the ratio of the medians (the
# median of the rounds' medians) is printed beside it.
rounds=3
runs=15
$quick && runs=5
start="$work/start"
mkdir "$start"
cp tests/data/three.tmz "$start/main.tmz"
start_up() {
  local label="$1" round
  for round in $(seq "$rounds"); do
    (cd "$start" && hyperfine --style basic -N --warmup 3 --runs "$runs" \
      --export-csv "$work/start-$label-$round.csv" \
      -n empty "$bin/quiz-bench-empty" -n text "$bin/quiz-bench-empty --text" \
      -n quiz "$bin/quiz-bench-start")
  done
  awk -F, -v label="$label" '
    function middle(name,   i, j, k, v, t) {
      k = rounds[name]
      for (i = 1; i <= k; ++i) v[i] = median[name, i]
      for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    FNR > 1 {
      k = ++rounds[$1]; median[$1, k] = $4
      if (!($1 in fastest) || $7 < fastest[$1]) fastest[$1] = $7
    }
    END {
      ratio = fastest["quiz"] / fastest["empty"]
      printf "RATIO start-up, %-37s %5.2fx fastest  %5.2fx median  goal <= 1.2x: %-6s (quiz / empty window; fastest %.1f / %.1f ms)\n",
        label, ratio, middle("quiz") / middle("empty"), ratio <= 1.2 ? "met" : "MISSED",
        fastest["quiz"] * 1000, fastest["empty"] * 1000
      printf "RATIO start-up, %-37s %5.2fx fastest  %5.2fx median  (quiz / window with one line of text; fastest %.1f ms)\n",
        label, fastest["quiz"] / fastest["text"], middle("quiz") / middle("text"), fastest["text"] * 1000
    }' "$work/start-$label"-*.csv | tee -a "$summary"
}

echo "== Start-up, offscreen platform"
QT_QPA_PLATFORM=offscreen start_up offscreen

echo "== Start-up, Xvfb"
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb start_up Xvfb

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
  $2 == "load" && $3 ~ /^(questions|worst-case)/ {
    printf "RATIO peak memory against file size, %-16s %5.2fx       goal <= 3.0x: %s\n",
      $3, value("peak/file"), value("peak/file") <= 3 ? "met" : "MISSED"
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
