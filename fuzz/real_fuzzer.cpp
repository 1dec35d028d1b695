// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes real text with both decimal separators, "." and ",": the input is
// the text. TryRealText must accept what the reference reading of the grammar
// accepts when its value is finite, with the same value as strtod in the "C"
// locale gives; RealText must return it or raise "'<text>' is not a valid
// floating point value".
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "runtime/NumberText.h"

namespace {

bool Same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char separator : {'.', ','}) {
    const std::optional<double> value = quiz::TryRealText(text, separator);
    const std::optional<double> expected = RefReal(text, separator);
    FUZZ_CHECK(value.has_value() == expected.has_value() && (!value || Same(*value, *expected)),
               Shown(text) + " with separator " + separator + " reads as " +
                   (value ? std::to_string(*value) : "nothing") + ", the reference gives " +
                   (expected ? std::to_string(*expected) : "nothing"));
    double raised_value = 0;
    const auto failure = FailureOf([&] { raised_value = quiz::RealText(text, separator); });
    if (value) {
      FUZZ_CHECK(!failure && Same(raised_value, *value), failure.value_or("wrong value"));
    } else {
      FUZZ_CHECK_MESSAGE(failure, RealMessage(text));
    }
  }
  return 0;
}
