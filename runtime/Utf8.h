// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing UTF-8 one character at a time: the windows and the
// checker show UTF-8, and quiz authors write their texts in UTF-8 editors.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

struct Utf8Character {
  char32_t code;
  std::size_t length;  // in bytes, 1 to 4
};

// The character that starts at byte `at` of `text`, or nothing when the bytes
// there are not a well-formed UTF-8 character: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a code beyond U+10FFFF.
std::optional<Utf8Character> ReadUtf8Character(std::string_view text, std::size_t at);

// Whether all of `text` is well-formed UTF-8 with at least one character of
// two or more bytes and no C1 control (U+0080..U+009F): such a line was almost
// surely saved as UTF-8, because Windows-1251 letters next to each other form
// no such character.
bool LooksLikeUtf8(std::string_view text);

// Appends the UTF-8 form of one character (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t code);

// The UTF-8 form of one character.
std::string Utf8Text(char32_t code);

// "U+XXXX": the character's code as Unicode charts write it.
std::string CodePointText(char32_t code);

}  // namespace quiz
