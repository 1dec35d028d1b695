// SPDX-License-Identifier: GPL-3.0-or-later
// Moodle's two plain-text exchange formats for questions, Aiken and GIFT,
// read into quiz files and written from them.
//
// Only what a quiz here can hold travels: a question with exactly four
// answers of which exactly one is right. Readers take a question as Moodle's
// own import reads it, and refuse every other kind of question (true/false,
// matching, numeric, essay, short answer, several right answers, partial
// weights, more or fewer answers) with the line and the reason. What has no
// place in a quiz file (titles, feedback, categories, formats) is dropped
// with a notice, and so is whatever the reading changes (HTML shown as a
// browser shows it, line breaks joined, empty answers dropped, the blank of a
// missing-word question). Writers write only what Moodle, and these readers,
// read back as the learner sees it, or refuse with the line. Neither format knows points or grading
// thresholds; a GIFT file written here keeps them in comments ("// точки: 10")
// that the GIFT reader takes back.
//
// Readers take the Windows-1251 bytes with CR LF line ends that
// ConvertToQuizFile makes of the teacher's UTF-8 file, so that characters
// outside the code page are refused the same way as in any conversion, and
// line numbers are those of the teacher's file. Writers give UTF-8 with LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/ActionNames.h"
#include "authoring/Problem.h"
#include "authoring/RawFile.h"
#include "core/QuizData.h"

namespace quiz {

// One question on its way between a quiz file and Moodle. Texts are
// Windows-1251.
struct ExchangeQuestion {
  std::int64_t line = 0;  // where it begins in its file, from 1
  std::string text;
  std::array<std::string, 4> answers;  // A to D
  char letter = 'A';                   // the right one: 'A' to 'D'
  std::optional<std::int32_t> points;  // from a "// точки:" comment of GIFT
};

// Refusals and notices a reader or writer keeps of each: a file in another
// format has one on every line.
inline constexpr std::size_t kExchangeProblemsKept = 30;

// What a reader found. When `refusal_count` is not 0 nothing may be written.
struct ExchangeFile {
  std::vector<ExchangeQuestion> questions;  // when the reader keeps them
  std::vector<Problem> refusals;            // the first kExchangeProblemsKept
  std::vector<Problem> notices;             // what was dropped or changed, the first ones
  std::int64_t refusal_count = 0;           // all of them
  std::int64_t notice_count = 0;
  // From the comments a GIFT file written here carries.
  std::optional<std::string> title;  // Windows-1251
  std::optional<std::int32_t> tw;
  std::optional<std::int32_t> tri;
};

ExchangeFile ReadAiken(std::string_view cp1251);
ExchangeFile ReadGift(std::string_view cp1251);

// Where a reader that does not keep its questions hands each one.
using QuestionSink = std::function<void(ExchangeQuestion&&)>;

// Reads an exchange file line by line, holding one question at a time.
class ExchangeReader {
 public:
  virtual ~ExchangeReader() = default;
  // The next line of the file (Windows-1251), without its line end.
  virtual void Line(std::string_view line) = 0;
  // Ends the file: what was found, the questions (given to the sink) aside.
  virtual ExchangeFile Finish() = 0;
};

std::unique_ptr<ExchangeReader> MakeAikenReader(QuestionSink sink);
std::unique_ptr<ExchangeReader> MakeGiftReader(QuestionSink sink);

// The grading values and title a quiz file made from an exchange file gets.
struct QuizSettings {
  std::string title;  // Windows-1251, one line
  std::int32_t tw = 50;
  std::int32_t tri = 90;
};

// Appends `question` to the seven lists of `data`, with `points` as its points.
void AppendQuestion(TQuizData& data, const ExchangeQuestion& question, std::string_view points);

// A quiz file (Windows-1251, CR LF) with the layout of examples/main.tmz,
// written by core's QuizFileBytes: the questions with the points each
// `points` entry gives (one a question), and max the sum of the points.
std::string MakeQuizFile(const std::vector<ExchangeQuestion>& questions,
                         const std::vector<std::int32_t>& points, const QuizSettings& settings);

// What a writer made of a loaded quiz. When `refusals` is not empty, `text`
// is empty and nothing may be written; `lost` says what the format could
// not carry, in sentences for the teacher.
struct ExportedFile {
  std::string text;  // UTF-8, LF line ends
  std::vector<Problem> refusals;  // the first kExchangeProblemsKept
  std::int64_t refusal_count = 0;
  std::vector<std::string> lost;
};

// `file` is the quiz file whose load gave `data`: it gives the line numbers.
// `names` name the check, and the import's settings for what is lost.
ExportedFile WriteAiken(const TQuizData& data, const RawFile& file, const ActionNames& names);
ExportedFile WriteGift(const TQuizData& data, const RawFile& file, const ActionNames& names);

}  // namespace quiz
