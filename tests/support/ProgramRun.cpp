// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramRun.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#endif

#include "tests/support/TempFolder.h"

namespace quiz {

// Runs a program as a child process and returns its exit status with everything it wrote.
// RunProgram joins prefix, program and arguments into one command, forks, and lets the child apply
// the options before it executes the command. The parent waits, then reads the two files that
// caught the output. In and Describe serve the calls around it, the first for a run in a given
// folder, the second for failure messages.
RunOptions In(const std::string& folder) {
  RunOptions options;
  options.folder = folder;
  return options;
}

// The run itself with fork and exec; WindowsProgramRun.cpp holds its
// Windows form.
#ifndef _WIN32
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
  TempFolder capture;
  const std::string out_path = capture / "stdout";
  const std::string err_path = capture / "stderr";
  std::vector<std::string> words = options.prefix;
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must stay unchanged until the command is
  // executed.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 126 means the child could not be set up, and 127 below that the program could not be
    // started.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    if (options.file_size_limit) {
      // Writing past the limit then fails with EFBIG instead of a signal.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    // The order matters: once the user is changed, the process may no longer change its groups.
    if (options.as_nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(126);
    }
    if (options.alarm_seconds > 0) ::alarm(options.alarm_seconds);  // kept across exec
    if (!options.prefix.empty()) {
      // The leak checker of a sanitizer build cannot work under strace.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string value = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
      ::setenv("ASAN_OPTIONS", value.c_str(), 1);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) throw std::runtime_error("fork");
  // A child ended by a signal, such as the alarm's, has no exit status and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(out_path), FileBytes(err_path)};
}
#endif  // !_WIN32

std::string Describe(const ProgramRun& run) {
  return "\nstatus " + std::to_string(run.status) + "\nstdout:\n" + run.out + "\nstderr:\n" +
         run.err;
}

}  // namespace quiz
