// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a check that stops the fuzzer with the input
// that broke it, the program's failure messages, and
// simple reference readings of the quiz file and of number texts, written
// apart from the program's own so that the two can be compared.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Failure.h"
#include "runtime/TextFile.h"     // MemorySource
#include "tests/support/FailureOf.h"

namespace quiz::fuzz {

using ::quiz::FailureOf;
using ::quiz::MemorySource;

// Stops the run (libFuzzer then saves the input) when `condition` is false.
#define FUZZ_CHECK(condition, what)                                                  \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", __FILE__, __LINE__, \
                   #condition, std::string(what).c_str());                            \
      std::abort();                                                                   \
    }                                                                                 \
  } while (false)

// Shows a text with its unprintable bytes escaped, for check messages.
inline std::string Shown(std::string_view text) {
  std::string shown = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown + "\"";
}

// --- Messages -------------------------------------------------------------

inline bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

inline bool IsDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `message` is one of the program's failure messages.
inline bool IsProgramMessage(std::string_view message) {
  static const char* const kFixed[] = {
      "Integer overflow",         "Floating point division by zero",
      "Invalid floating point operation", "Floating point overflow",
      "File not found",           "File access denied",
      "Too many open files",      "Invalid filename",
  };
  for (const char* fixed : kFixed) {
    if (message == fixed) return true;
  }
  if (message.size() >= 2 && message.front() == '\'' &&
      (EndsWith(message, "' is not a valid integer value") ||
       EndsWith(message, "' is not a valid floating point value"))) {
    return true;
  }
  constexpr std::string_view kIndex = "List index out of bounds (";
  if (message.substr(0, kIndex.size()) == kIndex && EndsWith(message, ")")) {
    return IsDecimal(message.substr(kIndex.size(), message.size() - kIndex.size() - 1));
  }
  constexpr std::string_view kIo = "I/O error ";
  if (message.substr(0, kIo.size()) == kIo) return IsDecimal(message.substr(kIo.size()));
  return false;
}

// Checks that a failure carries exactly the expected message, NUL bytes
// included, and that it is one of the program's messages.
#define FUZZ_CHECK_MESSAGE(actual, expected)                                              \
  do {                                                                                    \
    const std::optional<std::string>& fuzz_actual = (actual);                             \
    const std::string fuzz_expected = (expected);                                         \
    FUZZ_CHECK(fuzz_actual == fuzz_expected,                                              \
               ::quiz::fuzz::Shown(fuzz_actual.value_or("(no failure)")) + ", expected " +  \
                   ::quiz::fuzz::Shown(fuzz_expected));                                   \
    FUZZ_CHECK(::quiz::fuzz::IsProgramMessage(*fuzz_actual), *fuzz_actual);               \
  } while (false)

// A text as a message quotes it: the bytes before the 4096th character (a
// character starts at every byte that is not a UTF-8 continuation byte) and
// "…" when there are more.
inline std::string RefQuoted(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  if (starts.size() <= 4095) return std::string(text);
  return std::string(text.substr(0, starts[4095])) + "\xE2\x80\xA6";
}

inline std::string IntegerMessage(std::string_view text) {
  return "'" + RefQuoted(text) + "' is not a valid integer value";
}

inline std::string RealMessage(std::string_view text) {
  return "'" + RefQuoted(text) + "' is not a valid floating point value";
}

// --- Reference number texts ----------------------------------------------

inline bool RefDigit(char c) { return c >= '0' && c <= '9'; }

inline int RefHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The integer grammar, character by character: spaces, then a hexadecimal
// prefix and hex digits (32 bits, as a bit pattern), or a sign and decimal
// digits (32 signed bits). Nothing may follow.
inline std::optional<std::int32_t> RefInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t digits_at = i;
  bool hex = false;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    digits_at = i + 2;
  } else if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    digits_at = i + 1;
  }
  if (hex) {
    if (digits_at == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t k = digits_at; k < text.size(); ++k) {
      const int digit = RefHexDigit(text[k]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    return bits >= 0x80000000u ? static_cast<std::int32_t>(static_cast<std::int64_t>(bits) -
                                                           0x100000000)
                               : static_cast<std::int32_t>(bits);
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!RefDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The real grammar: spaces, a sign, digits with at most one separator (at
// least one digit or the separator), an exponent, spaces. Returns the text
// rewritten for strtod in the "C" locale, or nothing when the grammar fails.
inline std::optional<std::string> RefRealGrammar(std::string_view text, char separator) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  std::string plain;
  if (i < end && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  std::size_t digits = 0;
  bool separator_seen = false;
  while (i < end) {
    if (RefDigit(text[i])) {
      plain += text[i];
      ++digits;
    } else if (text[i] == separator && !separator_seen) {
      separator_seen = true;
      plain += '.';
    } else {
      break;
    }
    ++i;
  }
  if (digits == 0 && !separator_seen) return std::nullopt;
  if (digits == 0) plain.insert(plain.size() - 1, "0");  // "." reads as "0."
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    std::size_t exponent_digits = 0;
    while (i < end && RefDigit(text[i])) {
      plain += text[i++];
      ++exponent_digits;
    }
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;
  return plain;
}

// The value of a real text by the reference grammar, as strtod in the "C"
// locale reads it; nothing when the grammar fails or the value is beyond a
// double. A nonzero value too small for a double, which strtod rounds to zero
// with ERANGE, counts as beyond the range, as it does for the program.
inline std::optional<double> RefReal(std::string_view text, char separator) {
  const auto plain = RefRealGrammar(text, separator);
  if (!plain) return std::nullopt;
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(plain->c_str(), &end, c_locale);
  const bool range = errno == ERANGE;
  if (end != plain->c_str() + plain->size()) return std::nullopt;
  if (!std::isfinite(value) || (range && value == 0)) return std::nullopt;
  return value;
}

// --- Reference quiz file ---------------------------------------------------

// The lines of a quiz file by the line rules, written out plainly: the data
// ends at the first Ctrl-Z; a CR ends a line and takes one LF right after it
// along; every line past the end is empty.
class RefLines {
 public:
  explicit RefLines(std::string_view bytes) {
    const std::size_t stop = bytes.find('\x1A');
    if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t cr = bytes.find('\r', at);
      if (cr == std::string_view::npos) {
        lines_.push_back(bytes.substr(at));
        break;
      }
      lines_.push_back(bytes.substr(at, cr - at));
      at = cr + 1;
      if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
  }

  // Line n, counted from 1.
  std::string_view Line(std::int64_t n) const {
    return n >= 1 && n <= static_cast<std::int64_t>(lines_.size())
               ? lines_[static_cast<std::size_t>(n - 1)]
               : std::string_view();
  }

  std::int64_t Count() const { return static_cast<std::int64_t>(lines_.size()); }

 private:
  std::vector<std::string_view> lines_;
};

}  // namespace quiz::fuzz
