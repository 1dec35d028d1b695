// SPDX-License-Identifier: GPL-3.0-or-later
// Everything quiz-check prints, in one place. On standard output: the quiz as
// the learner will see it, the grade each score gives, the problems, and what
// a command made. On standard error: what a command refused, dropped or could
// not carry, one a line as FILE:LINE: message, and why a run failed. Where
// only the first lines of a kind are shown, one more line says how many
// others there are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/Check.h"
#include "authoring/Problem.h"
#include "authoring/QuizText.h"
#include "authoring/RawFile.h"
#include "core/QuizData.h"

namespace quiz {

// The title, the questions of the file with their answers, right letters and
// points, the grading values beside the questions' total, and the whole
// scores of each grade. `count_read` tells whether the loader got past line 5.
void PrintListing(const std::string& path, const RawFile& file, const TQuizData& data,
                  bool count_read, char decimal_separator);

// "Проблеми: N" (or "няма"), then each problem kept as PATH:LINE: message,
// then how many more there are.
void PrintProblems(const std::string& path, const Problems& problems);

// The characters a conversion refused, as IN:LINE:COLUMN: message.
void PrintConversionErrors(const std::string& in, const Conversion& conversion);

// What a reader or writer refused, as IN:LINE: message. With `total`,
// `refusals` are the first of that many.
void PrintRefusals(const std::string& in, const std::vector<Problem>& refusals);
void PrintRefusals(const std::string& in, const std::vector<Problem>& refusals,
                   std::int64_t total);

// What a reader dropped or changed or an editor may not show, as
// IN:LINE: бележка: ... With `total`, `notices` are the first of that many.
void PrintNotices(const std::string& in, const std::vector<Problem>& notices);
void PrintNotices(const std::string& in, const std::vector<Problem>& notices, std::int64_t total);

// A message about a whole file, as IN: message.
void PrintFileMessage(const std::string& in, const std::string& message);

// What an export's format could not carry, one a line under IN: FORMAT ...
void PrintLost(const std::string& in, const std::string& format, const std::vector<std::string>& lost);

// That nothing was written: "IN не е WHAT; OUT не е записан".
void PrintNotWritten(const std::string& in, const std::string& out, const std::string& what);

// Why a run failed, or a warning, as "quiz-check: message".
void PrintError(const std::string& message);

// Lines of the command's own on standard output: the help, what was written.
void PrintOut(const std::string& text);

}  // namespace quiz
