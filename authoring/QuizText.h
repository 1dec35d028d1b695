// SPDX-License-Identifier: GPL-3.0-or-later
// A quiz file as UTF-8 text, both ways: the text Linux editors save turned
// into a quiz file the program reads (Windows-1251, CR LF line ends), and a
// quiz file turned into text any Linux editor opens, such that converting
// that text gives the very same bytes again.
//
// Every byte of Windows-1251 has exactly one character (0x98, the one byte
// the code page leaves unassigned, is U+0098), so the bytes between line ends
// always come back. What cannot come back is a line end other than CR LF: the
// way to a quiz file turns every CR, LF and CR LF into CR LF. A quiz file with
// a lone CR or a lone LF is therefore refused, line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/Problem.h"
#include "authoring/SafeFileWriter.h"

namespace quiz {

// ---- UTF-8 text to a quiz file ----

// Why a character of the text cannot go into a quiz file, and where it is:
// line and column from 1, the column counted in characters.
struct ConversionError {
  std::int64_t line;
  std::int64_t column;
  std::string message;
};

// Errors kept at most: a text in the wrong encoding has one on every line.
inline constexpr std::size_t kConversionErrorsKept = 30;

struct Conversion {
  std::string bytes;  // the quiz file; empty when there are errors
  std::vector<ConversionError> errors;  // the first kConversionErrorsKept
  std::int64_t error_count = 0;         // all of them
};

// Converts a UTF-8 text with or without a byte-order mark. CR LF, LF and a
// lone CR all become CR LF; a last line without a line end stays without one.
// Every character that Windows-1251 lacks is an error; so is the first byte
// that is not well-formed UTF-8, after which the rest is not looked at. A
// UTF-16 text (see runtime/Utf16.h) is refused as such, and nothing else is
// said.
Conversion ConvertToQuizFile(std::string_view utf8);

// The same, handing the quiz file to `sink` in pieces instead of keeping it:
// memory stays the size of the text. Nothing more is handed on after the
// first error, and what was handed on must then be thrown away.
Conversion ConvertToQuizFile(std::string_view utf8, const ByteSink& sink);

// ---- A quiz file to UTF-8 text ----

struct TextForEditing {
  std::string text;               // UTF-8, LF line ends; empty when refused
  std::vector<Problem> refusals;  // why the bytes would not come back
  std::vector<Problem> notices;   // control characters an editor may not show
};

// The text of a quiz file's bytes. Line numbers count lines the way the
// program does (only CR ends a line).
TextForEditing QuizFileToText(std::string_view bytes);

}  // namespace quiz
