// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that carry a quiz between a quiz file and other forms: UTF-8
// text for an editor, and Moodle's Aiken and GIFT. Each reads its input,
// tells on `messages` what it refused or dropped, and hands back what is to
// be written; the caller writes it safely.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quiz {

enum class ExchangeFormat { kAiken, kGift };

// What the command line gives an import in place of what the formats lack.
struct ImportSettings {
  std::optional<std::string> title;  // UTF-8, as typed
  std::optional<std::int32_t> points;
  std::optional<std::int32_t> tw;
  std::optional<std::int32_t> tri;
};

// Each command takes the bytes of its input file; `in` names that file in
// the messages.

// The text for an editor of a quiz file, or nothing after the reasons it
// would not come back byte for byte have been written to `messages` as
// IN:LINE: ...; the lines with control characters are named there too.
std::optional<std::string> QuizFileToTextCommand(const std::string& in, std::string_view bytes,
                                                 std::ostream& messages);

// A quiz file made of an Aiken or GIFT file, or nothing after every refusal
// has been written to `messages` as IN:LINE: ...; notices of what was dropped
// go there too. Raises a failure for settings that make no quiz (a title
// outside Windows-1251, tw not below tri).
std::optional<std::string> ImportCommand(ExchangeFormat format, const std::string& in,
                                         std::string_view bytes, const ImportSettings& settings,
                                         std::ostream& messages);

// The Aiken or GIFT text of a quiz file, or nothing after every refusal has
// been written to `messages` as IN:LINE: ...; what the format could not carry
// goes there too.
std::optional<std::string> ExportCommand(ExchangeFormat format, const std::string& in,
                                         std::string bytes, std::ostream& messages);

// "Aiken" or "GIFT".
const char* FormatName(ExchangeFormat format);

}  // namespace quiz
