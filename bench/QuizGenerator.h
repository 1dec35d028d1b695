// SPDX-License-Identifier: GPL-3.0-or-later
// Generated quiz files for the benchmarks: Bulgarian texts in Windows-1251
// with CR LF line ends, the same bytes for the same arguments on every run.
#pragma once

#include <cstdint>
#include <string>

namespace quiz::bench {

struct QuizShape {
  std::int64_t questions = 0;
  std::string count_text;  // line 5; the number of questions when empty
  bool closing = true;     // whether the seven closing lines follow
  // The most memory per byte of file instead of realistic texts: every other
  // question all empty, the others one character an entry, and bare CR line
  // ends, so that each stored entry costs the loader the most.
  bool worst_case = false;
};

// Writes a quiz of the given shape to `path`. Questions and answers are 20 to
// 200 characters long; points are 1 to 20; the closing lines hold the sum of
// the points, 40 and 85. Raises the I/O failure of a failed write.
void WriteQuizFile(const std::string& path, const QuizShape& shape);

}  // namespace quiz::bench
