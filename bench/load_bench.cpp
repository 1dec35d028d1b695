// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a quiz file, against two floors (bench/FileBytes.h): a streaming
// read of the same file through a 64 KiB buffer, counting its line ends, and
// reading it all into memory and finding its line ends:
//   quiz-bench-load DIR [Google Benchmark flags]
// DIR holds the files scripts/bench.sh generates with quiz-bench-make:
// questions-100000.tmz, questions-1000000.tmz, worst-case-1000000.tmz (made
// with --worst-case), count-1.tmz and count-2147483647.tmz (one question and
// no closing lines, line 5 as named). Missing files are left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "bench/FileBytes.h"
#include "core/QuizData.h"
#include "bench/RatioReporter.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

void Stream(benchmark::State& state, const std::string& path) {
  const std::size_t size = quiz::bench::FileSize(path);
  for (auto _ : state) benchmark::DoNotOptimize(quiz::bench::StreamAndCountLineEnds(path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void Floor(benchmark::State& state, const std::string& path) {
  const std::size_t size = quiz::bench::FileSize(path);
  for (auto _ : state) benchmark::DoNotOptimize(quiz::bench::ReadAndFindLineEnds(path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void Load(benchmark::State& state, const std::string& path) {
  const std::size_t size = quiz::bench::FileSize(path);
  for (auto _ : state) {
    quiz::TQuizData data;
    quiz::LoadQuizFile(data, {}, path);
    benchmark::DoNotOptimize(data.Questions.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s DIR [benchmark flags]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  quiz::bench::RatioReporter reporter;
  for (const char* name : {"questions-100000", "questions-1000000", "worst-case-1000000",
                           "count-1", "count-2147483647"}) {
    const std::string path = dir + "/" + name + ".tmz";
    if (!Exists(path)) continue;
    const std::string stream = std::string("stream/") + name;
    const std::string floor = std::string("floor/") + name;
    const std::string load = std::string("load/") + name;
    // Small files take microseconds, where more repetitions steady the median.
    const bool large = std::string(name).find("count") != 0;
    for (const std::string& bench : {stream, floor, load}) {
      auto* run = bench == stream ? Stream : bench == floor ? Floor : Load;
      quiz::bench::WithFastest(benchmark::RegisterBenchmark(bench.c_str(), run, path))
          ->Unit(large ? benchmark::kMillisecond : benchmark::kMicrosecond)
          ->UseRealTime()
          ->Repetitions(large ? 5 : 15)
          ->ReportAggregatesOnly(true);
    }
    if (large) {
      reporter.AddRatio(std::string("load time against a streaming read, ") + name, load, stream,
                        2.0);
    }
    reporter.AddRatio(std::string("load time against reading into memory, ") + name, load, floor,
                      3.0);
  }
  reporter.AddRatio("load time, N = 2147483647 against N = 1", "load/count-2147483647",
                    "load/count-1", 1.2);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int missed = reporter.PrintRatios();
  benchmark::Shutdown();
  return missed == 0 ? 0 : 1;  // a missed goal fails the run
}
