// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Grade.h"

#include <cmath>

#include "runtime/Failure.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

// Each result is checked as it is assigned, as a floating-point unit with
// these exceptions unmasked would.
double Checked(double value) {
  if (std::isinf(value)) throw Failure("Floating point overflow");
  return value;
}

double Divide(double dividend, double divisor) {
  if (divisor == 0) {
    throw Failure(dividend == 0 ? "Invalid floating point operation"
                                : "Floating point division by zero");
  }
  return Checked(dividend / divisor);
}

// Nearest integer, ties to even; the value must fit in 64 signed bits.
std::int64_t RoundToEven(double x) {
  double rounded = std::floor(x);
  const double fraction = x - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
  // 2^63 itself does not fit; -2^63 does.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
    throw Failure("Invalid floating point operation");
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::string GradeText(std::int64_t grade) {
  if (grade <= 2) return "Слаб(2)";
  if (grade == 3) return "Среден(3)";
  if (grade == 4) return "Добър(4)";
  if (grade == 5) return "Мн.Добър(5)";
  return "Отличен(6)";
}

std::string ComputeGrade(std::string_view score_text, std::string_view tw_text,
                         std::string_view tri_text, std::string_view max_text,
                         char decimal_separator) {
  const double score = IntegerText(score_text);
  double tw = IntegerText(tw_text);
  double tri = IntegerText(tri_text);
  const double max = RealText(max_text, decimal_separator);
  tri = Checked(Checked(tri * max) / 100);
  tw = Checked(Checked(tw * max) / 100);
  const double step = Divide(Checked(tri - tw), 3);
  const double x = Checked(Divide(Checked(score - Checked(tw - step)), step) + 2);
  return GradeText(RoundToEven(x));
}

}  // namespace quiz
