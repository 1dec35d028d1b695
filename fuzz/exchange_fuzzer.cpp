// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes quiz-check's ways between a quiz file and other forms. The input is
// taken three ways:
// - as a quiz file turned into text: the text is refused exactly when a CR
//   stands without an LF after it or an LF without a CR before it, and
//   otherwise converts back to the very same bytes;
// - as an Aiken and as a GIFT file (after the UTF-8 check of --convert): every
//   question read has a letter A to D and texts a quiz file holds whole (one
//   line, no Ctrl-Z, at most kMaxEntryLength bytes, not empty), and a file
//   read without refusal makes a quiz file that, written back to the same
//   format and read again, gives the same questions (and, for GIFT, points);
// - as the texts of a quiz (split at CR bytes, control characters and all):
//   a quiz exported to GIFT or Aiken is either refused or read back, with no
//   notice, as the questions the program shows, the blanks at the ends of
//   texts aside, which the export says it loses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "authoring/Check.h"
#include "authoring/Moodle.h"
#include "authoring/QuizText.h"
#include "authoring/RawFile.h"
#include "runtime/Cp1251.h"
#include "runtime/NumberText.h"
#include "tools/quiz-check/CommandNames.h"

namespace quiz::fuzz {
namespace {

bool LineEndsComeBack(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')) return false;
    if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r')) return false;
  }
  return true;
}

void CheckText(std::string_view text, const std::string& what) {
  FUZZ_CHECK(!text.empty() && text.size() <= kMaxEntryLength, what + " " + Shown(text));
  FUZZ_CHECK(text.find_first_of("\r\n\x1A") == std::string_view::npos, what + " " + Shown(text));
}

void ReadAndBack(bool gift, const std::string& cp1251) {
  const ExchangeFile file = gift ? ReadGift(cp1251) : ReadAiken(cp1251);
  for (const ExchangeQuestion& question : file.questions) {
    FUZZ_CHECK(question.letter >= 'A' && question.letter <= 'D', std::string(1, question.letter));
    CheckText(question.text, "question");
    for (const std::string& answer : question.answers) CheckText(answer, "answer");
  }
  if (!file.refusals.empty()) return;
  FUZZ_CHECK(!file.questions.empty(), "no question and no refusal");

  std::vector<std::int32_t> points;
  for (const ExchangeQuestion& question : file.questions) points.push_back(question.points.value_or(1));
  const RawFile quiz(MakeQuizFile(file.questions, points, {"T", 50, 90}));
  const LoadedQuiz loaded = LoadQuizBytes(quiz);
  FUZZ_CHECK(!loaded.count_failure, *loaded.count_failure);
  const ExportedFile exported = gift ? WriteGift(loaded.data, quiz, kCommandNames)
                                       : WriteAiken(loaded.data, quiz, kCommandNames);
  // A text that starts or ends in a way the format cannot write ("//" in
  // GIFT) is refused, not written wrongly.
  if (!exported.refusals.empty()) return;
  const Conversion again = ConvertToQuizFile(exported.text);
  FUZZ_CHECK(again.errors.empty(), exported.text);
  const ExchangeFile back = gift ? ReadGift(again.bytes) : ReadAiken(again.bytes);
  FUZZ_CHECK(back.refusals.empty(), exported.text + "\n" + back.refusals[0].message);
  FUZZ_CHECK(back.questions.size() == file.questions.size(), exported.text);
  for (std::size_t k = 0; k < back.questions.size(); ++k) {
    const ExchangeQuestion& a = file.questions[k];
    const ExchangeQuestion& b = back.questions[k];
    FUZZ_CHECK(a.text == b.text, Shown(a.text) + " became " + Shown(b.text));
    FUZZ_CHECK(a.answers == b.answers, Shown(a.answers[0]) + " ... became " + Shown(b.answers[0]));
    FUZZ_CHECK(a.letter == b.letter, exported.text);
    if (gift) FUZZ_CHECK(b.points == points[k], exported.text);
  }
}

// The blanks Moodle trims from the ends of a text.
std::string_view MoodleTrimmed(std::string_view text) {
  constexpr std::string_view kBlanks(" \t\n\r\v\0", 6);
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A quiz file made of the input's pieces between CR bytes: a title, then for
// each question its text and four answers; the right letter and the points
// come from the first byte of the question's text. The file is put together
// here, line by line, so that its texts may hold what no writer of quiz files
// would write (an LF, a Ctrl-Z): the export must refuse those, or carry what
// the program shows.
void QuizAndBack(bool gift, std::string_view bytes) {
  std::vector<std::string_view> pieces;
  while (pieces.size() < 1 + 5 * 4) {
    const std::size_t end = bytes.find('\r');
    pieces.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  if (pieces.size() < 6) return;
  const std::size_t count = (pieces.size() - 1) / 5;
  std::string file = "x\r\nx\r\n" + std::string(pieces[0]) + "\r\nx\r\n" +
                     std::to_string(count) + "\r\n";
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view text = pieces[1 + 5 * k];
    const auto first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    file += "x\r\n" + std::string(text) + "\r\n";
    for (std::size_t i = 0; i < 4; ++i) file += std::string(pieces[2 + 5 * k + i]) + "\r\n";
    file += std::string(1, static_cast<char>('A' + first % 4)) + "\r\nx\r\n" +
            std::to_string(static_cast<int>(first) - 100) + "\r\n\r\n";
  }
  file += "x\r\nx\r\n1\r\nx\r\n50\r\nx\r\n90\r\n";
  const RawFile quiz(std::move(file));
  const LoadedQuiz loaded = LoadQuizBytes(quiz);
  if (loaded.count_failure) return;
  const ExportedFile exported = gift ? WriteGift(loaded.data, quiz, kCommandNames)
                                     : WriteAiken(loaded.data, quiz, kCommandNames);
  if (exported.refusal_count != 0) return;
  const Conversion again = ConvertToQuizFile(exported.text);
  FUZZ_CHECK(again.errors.empty(), exported.text);
  const ExchangeFile back = gift ? ReadGift(again.bytes) : ReadAiken(again.bytes);
  FUZZ_CHECK(back.refusals.empty(), exported.text + "\n" + back.refusals[0].message);
  FUZZ_CHECK(back.notices.empty(), exported.text + "\n" + back.notices[0].message);
  const TQuizData& shown = loaded.data;
  FUZZ_CHECK(static_cast<std::int64_t>(back.questions.size()) == shown.Questions.Count(),
             exported.text);
  for (std::size_t k = 0; k < back.questions.size(); ++k) {
    const auto at = static_cast<std::int64_t>(k);
    const ExchangeQuestion& b = back.questions[k];
    FUZZ_CHECK(MoodleTrimmed(shown.Questions.RawAt(at)) == b.text,
               Shown(shown.Questions.RawAt(at)) + " became " + Shown(b.text));
    const TextList* lists[] = {&shown.AnswersA, &shown.AnswersB, &shown.AnswersC,
                               &shown.AnswersD};
    for (std::size_t i = 0; i < 4; ++i) {
      FUZZ_CHECK(MoodleTrimmed(lists[i]->RawAt(at)) == b.answers[i],
                 Shown(lists[i]->RawAt(at)) + " became " + Shown(b.answers[i]));
    }
    FUZZ_CHECK(shown.Correct.RawAt(at) == std::string_view(&b.letter, 1), exported.text);
    if (gift) FUZZ_CHECK(b.points == TryIntegerText(shown.Points.RawAt(at)), exported.text);
  }
  if (gift) {
    FUZZ_CHECK(back.title && DecodeCp1251(*back.title) == MoodleTrimmed(*shown.Title),
               exported.text);
  }
}

}  // namespace
}  // namespace quiz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz;
  using namespace quiz::fuzz;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const TextForEditing text = QuizFileToText(bytes);
  FUZZ_CHECK(text.refusals.empty() == LineEndsComeBack(bytes), Shown(bytes));
  if (text.refusals.empty()) {
    const Conversion back = ConvertToQuizFile(text.text);
    FUZZ_CHECK(back.errors.empty() && back.bytes == bytes, Shown(bytes));
  }

  QuizAndBack(false, bytes);
  QuizAndBack(true, bytes);

  const Conversion conversion = ConvertToQuizFile(bytes);
  if (!conversion.errors.empty()) return 0;
  ReadAndBack(false, conversion.bytes);
  ReadAndBack(true, conversion.bytes);
  return 0;
}
