// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Bands.h"

#include <cmath>
#include <limits>
#include <utility>

#include "runtime/Failure.h"
#include "core/Grade.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

// Splits a range of whole scores into runs that share a grade or a refusal, by asking ComputeGrade
// about single scores. ScoresUpTo turns a maximum into the range, GradeBands walks it from the
// first score and finds where each run ends, and GradeNumber turns a run's text back into a
// number. Nothing is kept between calls.
constexpr double kLowestScore = std::numeric_limits<std::int32_t>::min();
constexpr double kHighestScore = std::numeric_limits<std::int32_t>::max();

struct Outcome {
  std::string text;
  bool failed;
  bool operator==(const Outcome& other) const {
    return failed == other.failed && text == other.text;
  }
};

}  // namespace

ScoreRange ScoresUpTo(double max) {
  // Clamped before the cast, since converting a double outside the 32-bit range is undefined. 12.5
  // gives 0 to 13, and -2.5 gives -3 to 0.
  if (max >= 0) return {0, static_cast<std::int32_t>(std::min(std::ceil(max), kHighestScore))};
  return {static_cast<std::int32_t>(std::max(std::floor(max), kLowestScore)), 0};
}

std::vector<GradeBand> GradeBands(std::string_view tw_text, std::string_view tri_text,
                                  std::string_view max_text, char decimal_separator,
                                  ScoreRange scores, std::int64_t asked_one_by_one) {
  // A refused score is an outcome like any grade: the learner sees "??".
  auto outcome_of = [&](std::int64_t score) {
    try {
      return Outcome{ComputeGrade(DecimalText(score), tw_text, tri_text, max_text,
                                  decimal_separator),
                     false};
    } catch (const Failure& failure) {
      return Outcome{failure.Message(), true};
    }
  };
  const std::int64_t last = scores.last;
  const bool one_by_one = last - scores.first + 1 <= asked_one_by_one;

  std::vector<GradeBand> bands;
  std::int64_t first = scores.first;
  Outcome outcome = outcome_of(first);
  while (first <= last) {
    std::int64_t end = first;  // the run's last score
    Outcome next{};
    if (one_by_one) {
      while (end < last && (next = outcome_of(end + 1)) == outcome) ++end;
    } else {
      std::int64_t beyond = last + 1;  // the first score known to differ
      while (beyond - end > 1) {
        // The run still holds at end and is over at beyond; middle lies strictly between them, so
        // the gap shrinks each time: 0 and 101 give 50.
        const std::int64_t middle = end + (beyond - end) / 2;
        if (outcome_of(middle) == outcome) {
          end = middle;
        } else {
          beyond = middle;
        }
      }
      if (end < last) next = outcome_of(end + 1);
    }
    bands.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(end),
                     outcome.text, outcome.failed});
    first = end + 1;
    // The score after the run has been asked already, so its outcome opens the next run.
    outcome = std::move(next);
  }
  return bands;
}

std::optional<int> GradeNumber(std::string_view outcome) {
  for (int grade = 2; grade <= 6; ++grade) {
    if (outcome == GradeText(grade)) return grade;
  }
  return std::nullopt;
}

}  // namespace quiz
