// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a real program of ours in a child process and keeps what it printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiz {

// One finished run.
struct ProgramRun {
  int status;  // the exit status, or -1 when a signal ended it
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string folder;                            // the current folder of the run
  std::optional<std::uint64_t> file_size_limit;  // the largest file it may write
  std::vector<std::string> prefix;               // a program that runs it, such as strace
  unsigned alarm_seconds = 0;                    // ends a run that hangs with SIGALRM
  bool as_nobody = false;                        // runs as the user "nobody"
};

// A run in `folder`, with nothing else changed.
RunOptions In(const std::string& folder);

// Runs `program` with `arguments` in a child process, so that the current
// folder and limits of the test stay as they are; throws std::runtime_error
// when the child cannot be started or waited for. On Windows only the folder
// may be set among the options (WindowsProgramRun.cpp).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

// The run's status and output, for a failed assertion's message.
std::string Describe(const ProgramRun& run);

}  // namespace quiz
