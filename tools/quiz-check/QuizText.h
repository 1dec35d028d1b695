// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a quiz file into UTF-8 text with LF line ends that any Linux
// editor opens, such that `quiz-check --convert` makes the very same bytes of
// it again.
//
// Every byte of Windows-1251 has exactly one character (0x98, the one byte
// the code page leaves unassigned, is U+0098), so the bytes between line ends
// always come back. What cannot come back is a line end other than CR LF: the
// way back turns every CR, LF and CR LF into CR LF. A file with a lone CR or
// a lone LF is therefore refused, line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/quiz-check/Check.h"

namespace quiz {

struct TextForEditing {
  std::string text;               // UTF-8, LF line ends; empty when refused
  std::vector<Problem> refusals;  // why the bytes would not come back
  std::vector<Problem> notices;   // control characters an editor may not show
};

// The text of a quiz file's bytes. Line numbers count lines the way the
// program does (only CR ends a line).
TextForEditing QuizFileToText(std::string_view bytes);

}  // namespace quiz
