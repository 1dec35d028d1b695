// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a quiz file: the other side of LoadQuizFile (core/QuizData.h), in
// the layout of core/QuizLayout.h. What the program never reads gets the
// labels examples/main.tmz has ("Въпрос 1:", "Точки:", ...), so that a
// teacher who opens a written file finds a file like the example.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/QuizData.h"

namespace quiz {

// The label on line `line` of a quiz of `count` questions, which the program
// never reads (UTF-8); nothing for a line that holds a value, and for lines
// after the last value.
std::optional<std::string> LabelLine(std::int64_t line, std::int64_t count);

// The bytes of a quiz file that LoadQuizFile reads back as `data`:
// Windows-1251, CR LF after every line, LinesNeeded(N) lines for the N
// questions of data.Questions (every list must hold N entries). The lists are
// written as their bytes; the title (empty when absent) and the grading texts
// are encoded. Raises a failure naming the line when a text cannot come back
// as it is: it holds a CR or a Ctrl-Z, a list entry is longer than
// kMaxEntryLength bytes, or the title or a grading text has a character that
// Windows-1251 lacks.
std::string QuizFileBytes(const TQuizData& data);

}  // namespace quiz
