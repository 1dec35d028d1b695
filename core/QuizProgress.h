// SPDX-License-Identifier: GPL-3.0-or-later
// Answering a question and moving on.
#pragma once

#include <cstdint>
#include <optional>

#include "core/QuizData.h"

namespace quiz {

// Where the learner stands: the question on screen, counted from 0, and the
// points of the questions answered right so far.
struct TQuizProgress {
  std::int32_t Index = 0;
  std::int32_t Score = 0;
};

enum class TOutcome { NextQuestion, EndOfQuiz };

// Settles the question on screen with the chosen letter ('A' to 'D', or none)
// and moves on. A letter equal to the question's right-answer text (exactly
// "A", "B", "C" or "D") adds the question's points to the score; anything
// else adds nothing. Returns EndOfQuiz after the last question, with Index
// left where it is.
// Raises "'<points>' is not a valid integer value" for points that are not
// integer text on a right answer, "Integer overflow" when the score would
// leave 32 bits, and "List index out of bounds (<index>)" for a question the
// lists do not hold; `progress` is then unchanged.
TOutcome AnswerAndAdvance(const TQuizData& data, TQuizProgress& progress,
                          std::optional<char> letter);

}  // namespace quiz
