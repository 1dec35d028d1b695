// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the problems of a quiz file, as a teacher who wrote it by hand needs
// to hear of them: each with the line it is on, counted the way the program
// counts lines.
//
// The checker never reads the quiz format itself. Values come from what
// LoadQuizFile stored from the file's bytes, and the lines they stand on from
// core/QuizLayout.h; only what the loader cannot tell comes from the file's
// raw lines (authoring/RawFile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/ActionNames.h"
#include "authoring/Problem.h"
#include "authoring/RawFile.h"
#include "core/QuizData.h"
#include "core/QuizLayout.h"

namespace quiz {

// What the program's loader makes of a quiz file.
struct LoadedQuiz {
  TQuizData data;
  // The failure the loader raised for line 5, if it did; the questions and
  // closing lines are then not read.
  std::optional<std::string> count_failure;
};

// Loads a quiz file's bytes with the program's own loader; the loaded lists
// share them. The bytes are in memory, so no read can fail: the failure of
// line 5 is the only one, and it comes back in count_failure.
LoadedQuiz LoadQuizBytes(const RawFile& file);

// Whether `letter` is a right answer's letter the program can match: exactly
// "A", "B", "C" or "D".
bool IsAnswerLetter(std::string_view letter);

// How many of the announced questions begin inside the file; the loader
// leaves the rest empty.
std::int64_t QuestionsInFile(const RawFile& file, const TQuizData& data);

// The sum of the points of the questions in the file that have integer text
// for points.
std::int64_t PointsTotal(const RawFile& file, const TQuizData& data);

// Problems kept at most: a file saved the wrong way can have one on every
// line, and a teacher reads the first ones.
inline constexpr std::size_t kProblemsKept = 100;

struct Problems {
  std::vector<Problem> first;  // the first ones in line order, at most `kept`
  std::int64_t count = 0;      // how many there are in all
};

// The problems of a quiz file, in line order. `data` is what LoadQuizFile
// stored from `file`; `count_failure` is the failure it raised for line 5, if
// it did (the questions and closing lines are then not checked, as the
// program never reads them). `decimal_separator` is the one `max` is read
// with; `names` name the conversion a file in the wrong encoding needs.
// Keeps the first `kept` problems and counts the rest.
Problems FindProblems(const RawFile& file, const TQuizData& data,
                      const std::optional<std::string>& count_failure, char decimal_separator,
                      const ActionNames& names, std::size_t kept = kProblemsKept);

}  // namespace quiz
