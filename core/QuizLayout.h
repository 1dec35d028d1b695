// SPDX-License-Identifier: GPL-3.0-or-later
// Where each value of a quiz file stands: the one description of the layout,
// read by the loader and by the checker.
//
// Lines are counted from 1; N is the question count on line 5.
//   1, 2  anything        3  the title        4  anything        5  N
//   then ten lines a question:
//     anything, the question, answers A to D, the right letter, anything,
//     the points, anything
//   then seven closing lines:
//     anything, anything, max, anything, tw, anything, tri
// Lines after that are never read.
#pragma once

#include <cstdint>

namespace quiz {

inline constexpr std::int64_t kTitleLine = 3;
inline constexpr std::int64_t kCountLine = 5;
inline constexpr std::int64_t kLinesPerQuestion = 10;
inline constexpr std::int64_t kClosingLineCount = 7;

// A question's fields: the line of each, counted from 0 within the question.
enum QuestionField : std::int64_t {
  kQuestionText = 1,
  kAnswerA = 2,
  kAnswerB = 3,
  kAnswerC = 4,
  kAnswerD = 5,
  kLetter = 6,
  kPoints = 8,
};

// The closing values: the line of each, counted from 0 within the closing
// lines.
enum ClosingField : std::int64_t { kMax = 2, kTw = 4, kTri = 6 };

// The line of `field` of question k (from 0); QuestionLine(k, 0) is the
// question's first line.
constexpr std::int64_t QuestionLine(std::int64_t k, std::int64_t field) {
  return kCountLine + 1 + kLinesPerQuestion * k + field;
}

// The line of a closing value in a quiz of `count` questions.
constexpr std::int64_t ClosingLine(std::int64_t count, std::int64_t field) {
  return QuestionLine(count, field);
}

// How many lines a quiz of `count` questions has, up to its last value.
constexpr std::int64_t LinesNeeded(std::int64_t count) {
  return ClosingLine(count, 0) + kClosingLineCount - 1;
}

}  // namespace quiz
