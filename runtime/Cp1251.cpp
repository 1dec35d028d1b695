// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Cp1251.h"

#include <array>

#include "runtime/Utf8.h"

namespace quiz {
namespace {

// Characters of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The upper quarter needs no table because its letters run in code order: 0xE0 gives 0x0410 + 0x20
// = U+0430.
char32_t CharacterOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return kHighHalf[byte - 0x80];
  return 0x0410 + (byte - 0xC0);
}

}  // namespace

std::string DecodeCp1251(std::string_view bytes) {
  std::string out;
  // Two bytes a character suits Cyrillic; a text rich in three-byte characters such as U+20AC can
  // still outgrow this.
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) AppendUtf8(out, CharacterOf(static_cast<unsigned char>(byte)));
  return out;
}

// Inverts CharacterOf range by range, so the two must change together.
std::optional<unsigned char> EncodeCp1251(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  if (character >= 0x0410 && character <= 0x044F) {
    return static_cast<unsigned char>(0xC0 + (character - 0x0410));
  }
  // The table is in byte order, not character order, hence the linear search. Its entries are
  // distinct, so the first match is the only one: U+20AC sits at index 8 and gives 0x88.
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == character) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// All or nothing: one character that fails discards the bytes gathered so far. An empty text gives
// an empty string, not nothing.
std::optional<std::string> EncodeCp1251Text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto character = ReadUtf8Character(utf8, at);
    if (!character) return std::nullopt;
    const auto byte = EncodeCp1251(character->code);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    // The position counts UTF-8 bytes, while the output grows by one byte a character.
    at += character->length;
  }
  return out;
}

}  // namespace quiz
