// SPDX-License-Identifier: GPL-3.0-or-later
// The command's arguments and output on Linux: UTF-8 already, nothing to do.
#include "tools/quiz-check/Console.h"

namespace quiz {

std::vector<std::string> CommandArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv, argv + argc);
}

void SetUpConsole() {}

}  // namespace quiz
