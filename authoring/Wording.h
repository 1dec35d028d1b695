// SPDX-License-Identifier: GPL-3.0-or-later
// How the library's messages show what they speak of: a text as a terminal
// can show it, in Bulgarian quotation marks, a run of numbers, the sign of a
// UTF-16 file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Utf16.h"

namespace quiz {

// A UTF-8 text as a terminal can show it: control characters as <LF>, <TAB>
// or <0x1A>, and after `limit` characters the rest as "…".
std::string ShownText(std::string_view utf8, std::size_t limit = std::string::npos);

// The same in Bulgarian quotation marks: „text“.
std::string Quoted(std::string_view utf8, std::size_t limit = 60);

// "first–last", or one number when the two are equal.
std::string RangeText(std::int64_t first, std::int64_t last);

// How a UTF-16 file gave itself away, for "... е в UTF-16 (личи по ...)".
std::string Utf16SignText(Utf16Sign sign);

}  // namespace quiz
