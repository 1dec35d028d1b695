#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, coverage in the run-time and quiz libraries too)
# into build-fuzz/, then runs them:
#   scripts/fuzz.sh            each target for 60 seconds
#   scripts/fuzz.sh SECONDS    each target for SECONDS
#   scripts/fuzz.sh --smoke    each target once over its seeds (the committed
#                              corpus in fuzz/corpus/<target>/ and the test
#                              fixtures), in a few seconds all told
# Fuzzing grows a working corpus in build-fuzz/fuzz/corpus/<target>/, kept
# from run to run; an input that breaks a target is saved as
# build-fuzz/fuzz/findings/<target>-crash-... (or -timeout-, -leak-, -oom-).
# Reproduce it with build-fuzz/fuzz/<target>_fuzzer FILE. Exits non-zero when
# a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
smoke=false
case "${1:-}" in
  --smoke) smoke=true ;;
  "") ;;
  *[!0-9]*) echo "usage: $0 [SECONDS | --smoke]" >&2; exit 2 ;;
  *) seconds="$1" ;;
esac

scripts/deps.sh test  # clang and its fuzzer run-time come with the test tools

targets=(load integer real grade answer exchange)
build="${QUIZ_FUZZ_BUILD:-build-fuzz}"  # where to build; build-fuzz/ unless set
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"
out="$(cd "$build" && pwd)/fuzz"

# The test fixtures are seeds of every target: today's, not those of an
# earlier run.
fixtures="$out/seeds/fixtures"
rm -rf "$fixtures"
mkdir -p "$fixtures" "$out/findings"
cp tests/data/*.tmz "$fixtures/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"

failed=()
summary=()
for target in "${targets[@]}"; do
  fuzzer="$out/${target}_fuzzer"
  seeds=(fuzz/corpus/"$target" "$fixtures")
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  [ "$target" = answer ] && dict=(-dict=fuzz/load.dict)
  log="$out/$target.log"
  if $smoke; then
    echo "== $target: the seeds"
    status=0
    "$fuzzer" -runs=0 "${seeds[@]}" >"$log" 2>&1 || status=$?
  else
    echo "== $target: ${seconds} s"
    mkdir -p "$out/corpus/$target"
    status=0
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$out/findings/$target-" "$out/corpus/$target" "${seeds[@]}" \
      >"$log" 2>&1 || status=$?
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  [ -n "$runs" ] || runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    summary+=("$target: ${runs:-?} executions, no finding")
  else
    failed+=("$target")
    summary+=("$target: FINDING after ${runs:-?} executions (exit $status); see $log")
    grep -a -m 20 -E "check failed|ERROR|SUMMARY|Test unit written" "$log" || true
  fi
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}" >&2
  exit 1
fi
