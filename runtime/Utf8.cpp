// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Utf8.h"

#include <cstdio>

namespace quiz {

// The lead byte fixes the length and supplies the top bits of the code; each continuation byte
// then adds six more. An `at` at or past the end gives nothing.
std::optional<Utf8Character> ReadUtf8Character(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return Utf8Character{lead, 1};
  std::size_t length;
  char32_t code;
  char32_t smallest;  // below this the same code has a shorter form
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return std::nullopt;  // a continuation byte, C0, C1 or F5..FF
  }
  // `at` is below the size here, so the subtraction cannot wrap.
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    // For D0 96, 0x10 shifted left by six and joined with 0x16 gives U+0416.
    code = (code << 6) | (next & 0x3Fu);
  }
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80 80
  // to 0x110000.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return Utf8Character{code, length};
}

// Stops at the first malformed character or C1 control. Empty or pure ASCII text gives false, as
// `multibyte` is never set.
bool LooksLikeUtf8(std::string_view text) {
  bool multibyte = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto character = ReadUtf8Character(text, at);
    if (!character) return false;
    // C1 controls: a Windows-1251 letter before a quotation mark or a dash
    // (such as "В„") would pass for one.
    if (character->code >= 0x80 && character->code <= 0x9F) return false;
    multibyte = multibyte || character->length > 1;
    at += character->length;
  }
  return multibyte;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf8Text(char32_t code) {
  std::string out;
  AppendUtf8(out, code);
  return out;
}

std::string CodePointText(char32_t code) {
  char text[16];
  // Four digits are a minimum: 0x41 gives "U+0041", 0x1F600 gives "U+1F600". Even eight digits fit
  // the buffer.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

}  // namespace quiz
