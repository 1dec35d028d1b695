// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the code page of quiz files, and its mapping to UTF-8.
//
// Every byte maps to exactly one character and back: the one unassigned byte,
// 0x98, maps to U+0098. So decoding loses nothing, and texts that are equal
// as bytes stay equal as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Returns the UTF-8 form of a Windows-1251 text.
std::string DecodeCp1251(std::string_view bytes);

// Returns the Windows-1251 byte of one Unicode character, or nothing when the
// code page has no such character.
std::optional<unsigned char> EncodeCp1251(char32_t character);

// Returns the Windows-1251 form of a UTF-8 text, or nothing when a character
// is not well-formed UTF-8 or the code page has no such character. Every byte
// stands for itself: line ends and control characters are kept as they are.
std::optional<std::string> EncodeCp1251Text(std::string_view utf8);

}  // namespace quiz
