// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes ComputeGrade: the input is four texts, score, tw, tri and max, split
// at the first three LF bytes (max takes the rest), graded with both decimal
// separators. The outcome must be the reference's: the failure of the first
// text that is not a number, in the order score, tw, tri, max; then the
// arithmetic's failure, or the grade's name. The reference rounds with the
// floating-point unit's own round-to-nearest-even.
#include <cfenv>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "core/Grade.h"

namespace {

using quiz::fuzz::RefInteger;
using quiz::fuzz::RefReal;

struct Outcome {
  bool failed;
  std::string text;  // the grade's name or the failure's message
  bool operator==(const Outcome& other) const {
    return failed == other.failed && text == other.text;
  }
};

Outcome Failed(std::string message) { return {true, std::move(message)}; }

Outcome RefGrade(std::string_view score_text, std::string_view tw_text,
                 std::string_view tri_text, std::string_view max_text, char separator) {
  const auto score = RefInteger(score_text);
  if (!score) return Failed(quiz::fuzz::IntegerMessage(score_text));
  const auto tw_percent = RefInteger(tw_text);
  if (!tw_percent) return Failed(quiz::fuzz::IntegerMessage(tw_text));
  const auto tri_percent = RefInteger(tri_text);
  if (!tri_percent) return Failed(quiz::fuzz::IntegerMessage(tri_text));
  const auto max = RefReal(max_text, separator);
  if (!max) return Failed(quiz::fuzz::RealMessage(max_text));

  // Every operation's result is stored as a double and checked at once.
  const char* failure = nullptr;
  auto store = [&](double value) {
    if (failure == nullptr && std::isinf(value)) failure = "Floating point overflow";
    return value;
  };
  const double tri = store(store(*tri_percent * *max) / 100);
  const double tw = store(store(*tw_percent * *max) / 100);
  const double step = store(store(tri - tw) / 3);
  const double above = store(*score - store(tw - step));
  if (failure != nullptr) return Failed(failure);
  if (step == 0) {
    return Failed(above == 0 ? "Invalid floating point operation"
                             : "Floating point division by zero");
  }
  const double x = store(store(above / step) + 2);
  if (failure != nullptr) return Failed(failure);
  const double rounded = std::nearbyint(x);  // the default mode: to nearest, ties to even
  if (!(rounded >= -0x1p63 && rounded < 0x1p63)) return Failed("Invalid floating point operation");
  if (rounded <= 2) return {false, "Слаб(2)"};
  if (rounded == 3) return {false, "Среден(3)"};
  if (rounded == 4) return {false, "Добър(4)"};
  if (rounded == 5) return {false, "Мн.Добър(5)"};
  return {false, "Отличен(6)"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz::fuzz;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view texts[4];
  for (int i = 0; i < 3; ++i) {
    const std::size_t lf = rest.find('\n');
    texts[i] = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
  }
  texts[3] = rest;

  for (char separator : {'.', ','}) {
    Outcome outcome{false, ""};
    const auto failure = FailureOf([&] {
      outcome.text = quiz::ComputeGrade(texts[0], texts[1], texts[2], texts[3], separator);
    });
    const Outcome expected = RefGrade(texts[0], texts[1], texts[2], texts[3], separator);
    if (expected.failed) {
      FUZZ_CHECK_MESSAGE(failure, expected.text);
      continue;
    }
    if (failure) outcome = Failed(*failure);
    FUZZ_CHECK(outcome == expected,
               "score " + Shown(texts[0]) + " tw " + Shown(texts[1]) + " tri " + Shown(texts[2]) +
                   " max " + Shown(texts[3]) + " separator " + separator + ": " +
                   (outcome.failed ? "fails with " : "gives ") + outcome.text + ", expected " +
                   (expected.failed ? "failure " : "") + expected.text);
  }
  return 0;
}
