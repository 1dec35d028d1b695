// SPDX-License-Identifier: GPL-3.0-or-later
// Which whole scores give which grade, found by asking the program's own
// ComputeGrade, so that the bands can never disagree with the program.
//
// For fixed grading values the grade moves with the score in one direction
// only (upwards when tri*max lies above tw*max, downwards when below), since
// every floating-point step of the formula is monotonic. So each outcome takes
// one run of scores, and a run's end can be found by bisection. Over a short
// range every score is asked instead: there, with tiny steps, overflow
// failures can lie at both ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// Ranges of at most this many scores are asked score by score.
inline constexpr std::int64_t kScoresAskedOneByOne = 100000;

struct ScoreRange {
  std::int32_t first;
  std::int32_t last;
};

// The whole scores between 0 and `max` rounded away from zero, within the
// range of integer text.
ScoreRange ScoresUpTo(double max);

// A run of scores with one outcome: a grade's name, or the failure message
// with which ComputeGrade refuses them.
struct GradeBand {
  std::int32_t first;
  std::int32_t last;
  std::string outcome;
  bool failed;
};

// The runs of `scores`, in score order, for the file's grading texts.
// Ranges longer than `asked_one_by_one` are bisected.
std::vector<GradeBand> GradeBands(std::string_view tw_text, std::string_view tri_text,
                                  std::string_view max_text, char decimal_separator,
                                  ScoreRange scores,
                                  std::int64_t asked_one_by_one = kScoresAskedOneByOne);

// 2 to 6 for a grade's name from GradeText, nothing for anything else.
std::optional<int> GradeNumber(std::string_view outcome);

}  // namespace quiz
