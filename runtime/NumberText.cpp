// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#ifndef _WIN32
#include <langinfo.h>
#include <locale.h>
#endif

#include "runtime/Failure.h"

namespace quiz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned run of digits of the given base that makes up all of
// `digits`. Returns nothing for an empty run, a stray character or a value
// beyond 64 bits.
std::optional<std::uint64_t> ReadUnsigned(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string_view SkipLeadingSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Strips a hexadecimal prefix; returns whether there was one.
bool StripHexPrefix(std::string_view& text) {
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.substr(0, prefix.size()) == prefix) {
      text.remove_prefix(prefix.size());
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::int32_t> TryIntegerText(std::string_view text) {
  std::string_view rest = SkipLeadingSpaces(text);
  if (StripHexPrefix(rest)) {
    // std::from_chars would take a sign here; the grammar does not.
    if (rest.empty() || rest.front() == '-' || rest.front() == '+') return std::nullopt;
    auto value = ReadUnsigned(rest, 16);
    if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
  }
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || !IsDigit(rest.front())) return std::nullopt;
  auto value = ReadUnsigned(rest, 10);
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (!value || *value > limit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                            : static_cast<std::int64_t>(*value));
}

std::int32_t IntegerText(std::string_view text) {
  auto value = TryIntegerText(text);
  if (!value) throw Failure("'" + QuotedInMessage(text) + "' is not a valid integer value");
  return *value;
}

std::optional<double> TryRealText(std::string_view text, char decimal_separator) {
  std::string_view rest = SkipLeadingSpaces(text);
  std::size_t last = rest.find_last_not_of(' ');
  rest = last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);

  // Rebuild the number with "." as separator for std::from_chars, checking
  // the grammar on the way.
  std::string plain;
  std::size_t i = 0;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
    if (rest[i] == '-') plain += '-';
    ++i;
  }
  bool has_digit = false;
  bool has_separator = false;
  for (; i < rest.size(); ++i) {
    if (IsDigit(rest[i])) {
      has_digit = true;
      plain += rest[i];
    } else if (rest[i] == decimal_separator && !has_separator) {
      has_separator = true;
      plain += '.';
    } else {
      break;
    }
  }
  if (!has_digit && !has_separator) return std::nullopt;
  // A lone separator stands for zero; from_chars needs a digit beside it.
  if (!has_digit) plain += '0';
  if (i < rest.size() && (rest[i] == 'E' || rest[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) plain += rest[i++];
    std::size_t digits = 0;
    for (; i < rest.size() && IsDigit(rest[i]); ++i, ++digits) plain += rest[i];
    if (digits == 0) return std::nullopt;
  }
  if (i != rest.size()) return std::nullopt;

  double value = 0;
  const char* end = plain.data() + plain.size();
  auto [stop, error] = std::from_chars(plain.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double RealText(std::string_view text, char decimal_separator) {
  auto value = TryRealText(text, decimal_separator);
  if (!value) throw Failure("'" + QuotedInMessage(text) + "' is not a valid floating point value");
  return *value;
}

std::string DecimalText(std::int64_t value) {
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 24 characters hold every 64-bit value
  return std::string(digits, end);
}

// WindowsSystem.cpp asks Windows' regional settings instead.
#ifndef _WIN32
char UserDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  char separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
  freelocale(user);
  return separator;
}
#endif  // !_WIN32

}  // namespace quiz
