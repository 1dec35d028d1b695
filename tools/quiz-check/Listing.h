// SPDX-License-Identifier: GPL-3.0-or-later
// What quiz-check prints: the quiz as the learner will see it, the grade each
// score gives, and the problems, one a line as FILE:LINE: message.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/quiz-check/Check.h"
#include "core/QuizData.h"

namespace quiz {

// The title, the questions of the file with their answers, right letters and
// points, the grading values beside the questions' total, and the whole
// scores of each grade. `count_read` tells whether the loader got past line 5.
void PrintListing(std::ostream& out, const std::string& path, const RawFile& file,
                  const TQuizData& data, bool count_read, char decimal_separator);

// "Проблеми: N" (or "няма"), then each problem kept as PATH:LINE: message,
// then how many more there are.
void PrintProblems(std::ostream& out, const std::string& path, const Problems& problems);

}  // namespace quiz
