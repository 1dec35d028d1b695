// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Utf16.h"

#include <cstddef>

namespace quiz {

std::optional<Utf16Sign> FindUtf16Sign(std::string_view bytes) {
  const std::string_view start = bytes.substr(0, 2);
  if (start == "\xFF\xFE") return Utf16Sign::kLittleEndianMark;
  if (start == "\xFE\xFF") return Utf16Sign::kBigEndianMark;
  // Without the mark: in UTF-16 every character below U+0100 (Latin
  // letters, digits, blanks, line ends) has a NUL byte, always at even or
  // always at odd places. A few NUL bytes are only odd text.
  constexpr std::size_t kFewest = 16;
  std::size_t nul_count = 0;
  std::size_t parities[2] = {0, 0};
  for (std::size_t at = bytes.find('\0'); at != std::string_view::npos;
       at = bytes.find('\0', at + 1)) {
    ++nul_count;
    ++parities[at % 2];
  }
  const bool one_parity = parities[0] == 0 || parities[1] == 0;
  if (nul_count >= kFewest && nul_count * 10 >= bytes.size() && one_parity) {
    return Utf16Sign::kNulBytes;
  }
  return std::nullopt;
}

}  // namespace quiz
