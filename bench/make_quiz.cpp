// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a generated quiz file for the benchmarks:
//   quiz-bench-make [--count TEXT] [--no-closing] [--worst-case] QUESTIONS FILE
// --count puts TEXT on line 5 instead of the number of questions (for
// example 2147483647 on a file that holds one question); --no-closing leaves
// out the seven closing lines, so that the file ends after its questions;
// --worst-case writes the file that costs the most memory per byte instead
// of realistic texts (see QuizShape).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "runtime/NumberText.h"
#include "bench/QuizGenerator.h"

int main(int argc, char* argv[]) {
  quiz::bench::QuizShape shape;
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; ++at) {
    if (std::strcmp(argv[at], "--count") == 0 && at + 1 < argc) {
      shape.count_text = argv[++at];
    } else if (std::strcmp(argv[at], "--no-closing") == 0) {
      shape.closing = false;
    } else if (std::strcmp(argv[at], "--worst-case") == 0) {
      shape.worst_case = true;
    } else {
      break;
    }
  }
  if (argc - at != 2) {
    std::fprintf(stderr, "usage: %s [--count TEXT] [--no-closing] [--worst-case] QUESTIONS FILE\n", argv[0]);
    return 2;
  }
  try {
    shape.questions = quiz::IntegerText(argv[at]);
    quiz::bench::WriteQuizFile(argv[at + 1], shape);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[at + 1], error.what());
    return 1;
  }
  return 0;
}
