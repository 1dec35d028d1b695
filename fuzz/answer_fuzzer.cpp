// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes AnswerAndAdvance over a fuzzed quiz with a fuzzed sequence of
// letters. The input is a quiz file, then optionally a NUL byte and the
// letters: each byte picks no letter, A, B, C, D or itself (byte % 6 = 0 to
// 5). Without a NUL the learner answers none, A, B, C, D in turn until well
// past the end. A quiz that fails to load is answered with what it holds, as
// the program does. At every step:
// - a failure is one of "'<points>' is not a valid integer value", "Integer
//   overflow" and "List index out of bounds (<index>)", and leaves the
//   progress unchanged;
// - otherwise Index moves on by one, or stays at the last question with
//   EndOfQuiz, and stays within [0, max(Count - 1, 0)];
// - the score grows by the question's points exactly when the letter is the
//   question's right-answer text.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "core/QuizData.h"
#include "core/QuizProgress.h"

namespace {

std::optional<char> Letter(unsigned char byte) {
  switch (byte % 6) {
    case 0:
      return std::nullopt;
    case 5:
      return static_cast<char>(byte);
    default:
      return static_cast<char>('A' + byte % 6 - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz;
  using namespace quiz::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view file = input.substr(0, nul);

  TQuizData quiz;
  MemorySource reader(file, 1 << 16);
  FailureOf([&] { LoadQuizFile(quiz, reader, {}); });
  const std::int64_t count = quiz.Questions.Count();

  std::string letters;
  if (nul != std::string_view::npos) {
    letters = input.substr(nul + 1);
  } else {
    const auto steps = static_cast<std::size_t>(std::min<std::int64_t>(2 * count + 4, 1000));
    for (std::size_t i = 0; i < steps; ++i) letters += static_cast<char>(i % 5);
  }

  TQuizProgress progress;
  for (char byte : letters) {
    const std::optional<char> letter = Letter(static_cast<unsigned char>(byte));
    const TQuizProgress before = progress;
    TOutcome outcome = TOutcome::NextQuestion;
    const auto failure = FailureOf([&] { outcome = AnswerAndAdvance(quiz, progress, letter); });
    auto step = [&] {
      return "at question " + std::to_string(before.Index) + " with " +
             (letter ? Shown(std::string(1, *letter)) : "no letter");
    };

    // What the step must do, read from the lists directly.
    std::optional<std::string> expected_failure;
    std::int64_t expected_score = before.Score;
    if (letter) {
      const auto index = before.Index;
      if (index >= quiz.Correct.Count()) {
        expected_failure = "List index out of bounds (" + std::to_string(index) + ")";
      } else if (quiz.Correct.RawAt(index) == std::string_view(&*letter, 1)) {
        if (index >= quiz.Points.Count()) {
          expected_failure = "List index out of bounds (" + std::to_string(index) + ")";
        } else if (const auto points = RefInteger(quiz.Points.At(index)); !points) {
          expected_failure = IntegerMessage(quiz.Points.At(index));
        } else {
          expected_score += *points;
          if (expected_score < std::numeric_limits<std::int32_t>::min() ||
              expected_score > std::numeric_limits<std::int32_t>::max()) {
            expected_failure = "Integer overflow";
          }
        }
      }
    }

    if (expected_failure) {
      FUZZ_CHECK_MESSAGE(failure, *expected_failure);
    } else {
      FUZZ_CHECK(!failure, step() + ": " + *failure);
    }
    if (failure) {
      FUZZ_CHECK(progress.Index == before.Index && progress.Score == before.Score,
                 step() + ": progress changed by a failed answer");
      continue;
    }
    FUZZ_CHECK(progress.Score == expected_score, step() + ": score " +
                                                      std::to_string(progress.Score) +
                                                      ", expected " +
                                                      std::to_string(expected_score));
    if (outcome == TOutcome::EndOfQuiz) {
      FUZZ_CHECK(progress.Index == before.Index && before.Index >= count - 1,
                 step() + ": end of quiz before the last question");
    } else {
      FUZZ_CHECK(progress.Index == before.Index + 1, step() + ": did not move on by one");
    }
    FUZZ_CHECK(progress.Index >= 0 && progress.Index <= std::max<std::int64_t>(count - 1, 0),
               step() + ": index " + std::to_string(progress.Index) + " outside the quiz of " +
                   std::to_string(count));
  }
  return 0;
}
