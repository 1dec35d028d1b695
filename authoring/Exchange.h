// SPDX-License-Identifier: GPL-3.0-or-later
// A quiz carried between a quiz file and Moodle's Aiken and GIFT formats:
// which format, and what an import is given in place of what the formats
// lack (a title, points, grading thresholds).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/ActionNames.h"
#include "authoring/Moodle.h"
#include "authoring/QuizText.h"
#include "core/QuizData.h"

namespace quiz {

enum class ExchangeFormat { kAiken, kGift };

// "Aiken" or "GIFT".
const char* FormatName(ExchangeFormat format);

// What the teacher gives an import in place of what the formats lack.
struct ImportSettings {
  std::optional<std::string> title;  // UTF-8, as typed
  std::optional<std::int32_t> points;
  std::optional<std::int32_t> tw;
  std::optional<std::int32_t> tri;
};

// What an import read of a teacher's file.
struct ImportRead {
  // Characters outside Windows-1251, found as any conversion finds them;
  // when there are any, nothing else below counts.
  Conversion conversion;
  ExchangeFile file;  // refusals, notices and GIFT's settings; no questions
  // The questions in a quiz's lists, texts as Windows-1251 bytes and right
  // letters; Points holds the points a GIFT comment gave, or empty text.
  TQuizData questions;
};

// Reads a teacher's UTF-8 file in `format`, converting and reading it line
// by line, so that memory holds little more than the file and its texts.
ImportRead ReadForImport(ExchangeFormat format, std::string_view utf8);

// The quiz file an import makes of what `read` got without refusals from the
// file at `input_path`; it takes the questions out of `read`. The title is
// the settings' one, else the GIFT file's, else the input's name without its
// folder and extension; points and thresholds likewise, else 1 point a
// question, tw 50 and tri 90. Raises a failure for settings that make no
// quiz (a title outside Windows-1251 or with a line end, tw not below tri),
// naming the setting by `names`.
std::string ImportedQuizFile(ImportRead& read, const ImportSettings& settings,
                             const std::string& input_path, const ActionNames& names);

}  // namespace quiz
