// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers written as text, converted by one grammar of our own that does not
// depend on the C library's locale.
//
// Integer text: optional leading spaces, then either an optional "+" or "-"
// and decimal digits, or (without a sign) a hexadecimal prefix "$", "x", "X",
// "0x" or "0X" and hexadecimal digits. Nothing may follow, not even a space.
// Decimal values must fit in 32 signed bits; hexadecimal ones in 32 bits, read
// as the bit pattern, so "$FFFFFFFF" is -1.
//
// Real text: optional leading spaces, an optional sign, digits with an
// optional decimal separator and more digits (at least one digit or the
// separator), an optional exponent ("E" or "e", optional sign, digits) and
// optional trailing spaces. The decimal separator is the caller's: the user's
// regional one in the program, anything in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Returns the value of an integer text, or nothing when the text is not one.
std::optional<std::int32_t> TryIntegerText(std::string_view text);

// Returns the value of an integer text; raises "'<text>' is not a valid
// integer value" when the text is not one (a text longer than
// kMaxQuotedLength characters quoted cut, as QuotedInMessage does).
std::int32_t IntegerText(std::string_view text);

// Returns the value of a real text, or nothing when the text is not one or its
// value lies beyond the range of a double.
std::optional<double> TryRealText(std::string_view text, char decimal_separator);

// Returns the value of a real text; raises "'<text>' is not a valid floating
// point value" when the text is not one (quoted as QuotedInMessage does).
double RealText(std::string_view text, char decimal_separator);

// The decimal text of a value: digits with a leading "-" when negative, no
// "+" and no leading zeros.
std::string DecimalText(std::int64_t value);

// The decimal separator of the user's regional settings, as the C library
// resolves them from LC_ALL, LC_NUMERIC and LANG; "." when none is set or it
// is not a single byte. On Windows: the separator of the user's regional
// settings, "." when it is not a single ASCII character. Does not change the
// process's locale.
char UserDecimalSeparator();

}  // namespace quiz
