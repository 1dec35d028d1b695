// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Wording.h"

#include <optional>

#include "runtime/NumberText.h"
#include "runtime/Utf8.h"

namespace quiz {

// Builds the pieces of text that messages quote. ShownText walks the bytes one character at a time
// and Quoted wraps its result; the other functions turn a value straight into words. A byte that
// starts no readable character is shown in hex, counts as one character and moves the walk on by
// one byte, so malformed input still reaches the end.
std::string ShownText(std::string_view utf8, std::size_t limit) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) {
    // Tested only while bytes remain, so a text of exactly `limit` characters gets no ellipsis.
    if (characters == limit) return shown + "…";
    const auto character = ReadUtf8Character(utf8, at);
    const std::size_t length = character ? character->length : 1;
    const unsigned char byte = static_cast<unsigned char>(utf8[at]);
    if (byte == '\n') {
      shown += "<LF>";
    } else if (byte == '\t') {
      shown += "<TAB>";
    } else if (byte < 0x20 || byte == 0x7F || !character) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += std::string("<0x") + kHex[byte >> 4] + kHex[byte & 0xF] + ">";
    } else {
      shown.append(utf8.substr(at, length));
    }
    at += length;
  }
  return shown;
}

std::string Quoted(std::string_view utf8, std::size_t limit) {
  return "„" + ShownText(utf8, limit) + "“";
}

std::string RangeText(std::int64_t first, std::int64_t last) {
  return first == last ? DecimalText(first) : DecimalText(first) + "–" + DecimalText(last);
}

std::string Utf16SignText(Utf16Sign sign) {
  switch (sign) {
    case Utf16Sign::kLittleEndianMark:
      return "личи по знака FF FE в началото";
    case Utf16Sign::kBigEndianMark:
      return "личи по знака FE FF в началото";
    case Utf16Sign::kNulBytes:
      break;
  }
  return "личи по байтовете 0x00 на всеки втори байт";
}

}  // namespace quiz
