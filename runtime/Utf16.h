// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a UTF-16 text by its bytes. Windows editors offer "Unicode", which
// is UTF-16, and a quiz file or a text saved so is neither Windows-1251 nor
// UTF-8: every reader here refuses it as such before reading it.
#pragma once

#include <optional>
#include <string_view>

namespace quiz {

// What marks bytes as surely UTF-16.
enum class Utf16Sign {
  kLittleEndianMark,  // FF FE at the start
  kBigEndianMark,     // FE FF at the start
  kNulBytes,          // many NUL bytes, all at even or all at odd places
};

// The sign of UTF-16 in `bytes`: its byte-order mark, or NUL bytes making a
// tenth of the bytes or more (at least 16), all at even or all at odd places,
// as UTF-16 has them; nothing when there is none.
std::optional<Utf16Sign> FindUtf16Sign(std::string_view bytes);

}  // namespace quiz
