// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QuizProgress.h"

#include <limits>

#include "runtime/Failure.h"
#include "runtime/NumberText.h"

namespace quiz {

// Works out and range-checks the new score before writing to `progress`, so a raise there leaves
// it unchanged.
TOutcome AnswerAndAdvance(const TQuizData& data, TQuizProgress& progress,
                          std::optional<char> letter) {
  if (letter && data.Correct.RawAt(progress.Index) == std::string_view(&*letter, 1)) {
    // Summed in 64 bits: 2147483647 + 1 gives 2147483648, which the range check can still see.
    const std::int64_t score =
        std::int64_t{progress.Score} + IntegerText(data.Points.At(progress.Index));
    if (score < std::numeric_limits<std::int32_t>::min() ||
        score > std::numeric_limits<std::int32_t>::max()) {
      throw Failure("Integer overflow");
    }
    progress.Score = static_cast<std::int32_t>(score);
  }
  // An empty quiz ends here too (0 >= -1). Index stays, so another call would score the last
  // question again.
  if (progress.Index >= data.Questions.Count() - 1) return TOutcome::EndOfQuiz;
  ++progress.Index;
  return TOutcome::NextQuestion;
}

}  // namespace quiz
