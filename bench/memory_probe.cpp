// SPDX-License-Identifier: GPL-3.0-or-later
// The peak memory of loading a quiz file, against the file's size:
//   quiz-bench-memory load FILE    loads it as the program does
//   quiz-bench-memory floor FILE   only reads it into memory (the floor)
//   quiz-bench-memory stream FILE  streams it, keeping nothing (as wc -l)
//   quiz-bench-memory keep FILE    streams it into memory reserved at once
//   quiz-bench-memory lines FILE   the same, a line at a time
// Prints one line: the file's size, the resident memory before loading, the
// peak resident memory and its growth, in MiB, and the peak and the growth
// divided by the file's size.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/FileBytes.h"
#include "core/QuizData.h"

namespace {

// Resident memory now, in bytes, from /proc/self/statm.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

double PeakResidentBytes() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "load" && mode != "floor" && mode != "stream" && mode != "lines" &&
      mode != "keep") {
    std::fprintf(stderr, "usage: %s load|floor|stream|lines|keep FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[2];
  try {
    const double size = static_cast<double>(quiz::bench::FileSize(path));
    const double before = ResidentBytes();
    std::size_t count = 0;
    if (mode == "load") {
      quiz::TQuizData data;
      quiz::LoadQuizFile(data, {}, path);
      count = static_cast<std::size_t>(data.Questions.Count());
    } else if (mode == "floor") {
      count = quiz::bench::ReadAndFindLineEnds(path);
    } else if (mode == "stream") {
      count = quiz::bench::StreamAndCountLineEnds(path);
    } else if (mode == "lines") {
      count = quiz::bench::StreamAndKeepEachLine(path);
    } else {
      count = quiz::bench::StreamAndKeep(path);
    }
    const double peak = PeakResidentBytes();
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("MEMORY %-5s %-24s file_mib=%.3f before_mib=%.3f peak_mib=%.3f "
                "growth_mib=%.3f peak/file=%.2f growth/file=%.2f questions_or_lines=%zu\n",
                argv[1], path.substr(path.find_last_of('/') + 1).c_str(), size / kMiB,
                before / kMiB, peak / kMiB, (peak - before) / kMiB, peak / size,
                (peak - before) / size, count);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    return 1;
  }
  return 0;
}
