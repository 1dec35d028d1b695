// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the benchmarks as Google Benchmark does, then each measured figure
// as a ratio against its floor measured in the same run: the time of one
// benchmark divided by the time of another.
//
// Register every benchmark with repetitions and WithFastest(): the goal is
// judged on the fastest repetition's CPU time (user and system time of the
// process), which other work on a shared machine disturbs least; the ratio
// of the median wall times is printed beside it. On an idle machine the two
// agree.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quiz::bench {

inline double Fastest(const std::vector<double>& times) {
  return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

// Adds the "min" statistic over the repetitions, which the ratios use.
inline benchmark::internal::Benchmark* WithFastest(benchmark::internal::Benchmark* bench) {
  return bench->ComputeStatistics("min", Fastest);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // After the run, prints the ratio measured / floor against the goal.
  void AddRatio(std::string label, std::string measured, std::string floor, double goal) {
    ratios_.push_back({std::move(label), std::move(measured), std::move(floor), goal});
  }

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
      const double per_second = benchmark::GetTimeUnitMultiplier(run.time_unit);
      Times& times = times_[run.run_name.function_name];
      if (run.aggregate_name == "min") times.fastest_cpu = run.GetAdjustedCPUTime() / per_second;
      if (run.aggregate_name == "median") {
        times.median_wall = run.GetAdjustedRealTime() / per_second;
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // Prints the ratios; returns how many missed their goal. A benchmark
  // program then exits with status 1 when that is not 0.
  int PrintRatios() const {
    // The console reporter ends its table with a colour reset after the last
    // line end; start the ratios on a fresh line of their own.
    std::fflush(stdout);
    std::printf("\n");
    int missed = 0;
    for (const Ratio& ratio : ratios_) {
      auto measured = times_.find(ratio.measured);
      auto floor = times_.find(ratio.floor);
      if (measured == times_.end() || floor == times_.end()) continue;
      const double fastest = measured->second.fastest_cpu / floor->second.fastest_cpu;
      const double median = measured->second.median_wall / floor->second.median_wall;
      const bool met = fastest <= ratio.goal;
      if (!met) ++missed;
      std::printf("RATIO %-60s %5.2fx cpu   %5.2fx wall  goal <= %.1fx: %-6s (%s / %s)\n",
                  ratio.label.c_str(), fastest, median, ratio.goal, met ? "met" : "MISSED",
                  ratio.measured.c_str(), ratio.floor.c_str());
    }
    return missed;
  }

 private:
  struct Ratio {
    std::string label, measured, floor;
    double goal;
  };
  struct Times {
    double fastest_cpu = 0;
    double median_wall = 0;
  };

  std::vector<Ratio> ratios_;
  std::map<std::string, Times> times_;
};

}  // namespace quiz::bench
