// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes integer text: the input is the text. TryIntegerText must accept
// exactly what the reference reading of the grammar accepts, with the same
// value; IntegerText must return it or raise "'<text>' is not a valid integer
// value"; and the decimal text of an accepted value must read back as it.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "runtime/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::optional<std::int32_t> value = quiz::TryIntegerText(text);
  const std::optional<std::int32_t> expected = RefInteger(text);
  FUZZ_CHECK(value == expected,
             Shown(text) + " reads as " + (value ? std::to_string(*value) : "nothing") +
                 ", the grammar says " + (expected ? std::to_string(*expected) : "nothing"));

  std::int32_t raised_value = 0;
  const auto failure = FailureOf([&] { raised_value = quiz::IntegerText(text); });
  if (value) {
    FUZZ_CHECK(!failure && raised_value == *value, failure.value_or("wrong value"));
    const std::string decimal = quiz::DecimalText(*value);
    FUZZ_CHECK(quiz::TryIntegerText(decimal) == value, "decimal text " + decimal);
    FUZZ_CHECK(RefInteger(decimal) == value, "decimal text " + decimal);
    const std::string_view digits = std::string_view(decimal).substr(*value < 0 ? 1 : 0);
    FUZZ_CHECK(IsDecimal(digits) && (digits == "0" || digits.front() != '0') &&
                   (*value < 0) == (decimal.front() == '-'),
               "decimal text " + decimal);
  } else {
    FUZZ_CHECK_MESSAGE(failure, IntegerMessage(text));
  }
  return 0;
}
