// SPDX-License-Identifier: GPL-3.0-or-later
// Grading on the six-point school scale, from "Слаб(2)" to "Отличен(6)".
//
// The file gives the maximum score and two thresholds in percent of it: tw,
// where grade 3 is reached, and tri, where grade 6 is reached. Grades 3 to 6
// are spaced evenly between them and grade 2 lies one step below tw, so
//   x = (score - (tw - step)) / step + 2,   step = (tri - tw) / 3,
// with tw and tri turned into points first. The arithmetic is double
// precision, one rounding per assignment, and x is rounded to the nearest
// integer with ties going to the even one (2.5 gives 2, 3.5 gives 4).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quiz {

// The name of a rounded grade: below 2 is "Слаб(2)", above 6 "Отличен(6)".
std::string GradeText(std::int64_t grade);

// The grade's name for a score and the file's grading values, all texts;
// `max_text` is real text with the given decimal separator.
// Raises, in this order of checks: the integer-text failure of the score, tw
// or tri; the real-text failure of max; "Floating point division by zero"
// for a zero step; "Invalid floating point operation" for 0/0 or a grade
// beyond 64 bits; "Floating point overflow" for a result beyond a double.
std::string ComputeGrade(std::string_view score_text, std::string_view tw_text,
                         std::string_view tri_text, std::string_view max_text,
                         char decimal_separator);

}  // namespace quiz
