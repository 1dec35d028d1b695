// Writes a generated quiz file for the benchmarks:
//   quiz-bench-make QUESTIONS FILE [LINE5]
// LINE5 replaces the question count on line 5 (for example 2147483647 on a
// file that holds one question).
#include <cstdio>
#include <exception>
#include <string>

#include "NumberText.h"
#include "QuizGenerator.h"

int main(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s QUESTIONS FILE [LINE5]\n", argv[0]);
    return 2;
  }
  try {
    const std::int32_t questions = quiz::IntegerText(argv[1]);
    quiz::bench::WriteQuizFile(argv[2], questions, argc == 4 ? argv[3] : "");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.what());
    return 1;
  }
  return 0;
}
