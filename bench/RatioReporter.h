// Prints the benchmarks as Google Benchmark does, then each measured figure
// as a ratio against its floor measured in the same run: the time of one
// benchmark divided by the time of another. With repetitions the medians are
// compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quiz::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // After the run, prints "<label>: <measured / floor>x (goal: <goal>x)".
  void AddRatio(std::string label, std::string measured, std::string floor, double goal) {
    ratios_.push_back({std::move(label), std::move(measured), std::move(floor), goal});
  }

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) seconds_[run.run_name.function_name] = Seconds(run);
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // Prints the ratios; returns how many missed their goal.
  int PrintRatios() const {
    int missed = 0;
    for (const Ratio& ratio : ratios_) {
      auto measured = seconds_.find(ratio.measured);
      auto floor = seconds_.find(ratio.floor);
      if (measured == seconds_.end() || floor == seconds_.end()) continue;
      const double value = measured->second / floor->second;
      const bool met = value <= ratio.goal;
      if (!met) ++missed;
      std::printf("RATIO %-44s %6.2fx  (%s / %s; goal <= %.1fx: %s)\n", ratio.label.c_str(), value,
                  ratio.measured.c_str(), ratio.floor.c_str(), ratio.goal, met ? "met" : "MISSED");
    }
    return missed;
  }

 private:
  struct Ratio {
    std::string label, measured, floor;
    double goal;
  };

  static double Seconds(const Run& run) {
    const double per_second = benchmark::GetTimeUnitMultiplier(run.time_unit);
    return run.GetAdjustedRealTime() / per_second;
  }

  std::vector<Ratio> ratios_;
  std::map<std::string, double> seconds_;
};

}  // namespace quiz::bench
