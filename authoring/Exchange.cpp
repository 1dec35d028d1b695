// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Exchange.h"

#include <memory>
#include <vector>

#include "authoring/QuizText.h"
#include "core/QuizFileWriter.h"
#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {
namespace {

// A one-line UTF-8 text as a quiz title, or the reason it cannot be one.
std::string TitleBytes(const std::string& utf8, const std::string& what) {
  const char stops[] = {'\r', '\n', kEndOfData};
  // The array has no terminating zero, so its length is passed. A title takes one line of the quiz
  // file: a line end would push the following lines down, and Ctrl-Z would end the reading there.
  if (utf8.find_first_of(stops, 0, sizeof stops) != std::string::npos) {
    throw Failure(what + " не може да има край на ред или Ctrl-Z");
  }
  const Conversion conversion = ConvertToQuizFile(utf8);
  if (!conversion.errors.empty()) {
    throw Failure(what + ": " + conversion.errors.front().message);
  }
  return conversion.bytes;
}

// The input's name without its folder and its last extension.
std::string NameOfInput(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot at the very start is no extension, so ".txt" stays whole, while "quiz.v2.txt" becomes
  // "quiz.v2".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

const char* FormatName(ExchangeFormat format) {
  return format == ExchangeFormat::kAiken ? "Aiken" : "GIFT";
}

ImportRead ReadForImport(ExchangeFormat format, std::string_view utf8) {
  ImportRead read;
  TQuizData& lists = read.questions;
  QuestionSink sink = [&lists](ExchangeQuestion&& question) {
    // Empty text marks a question without points of its own; ImportedQuizFile fills in the value
    // later.
    AppendQuestion(lists, question, question.points ? DecimalText(*question.points) : "");
  };
  const std::unique_ptr<ExchangeReader> reader = format == ExchangeFormat::kAiken
                                                     ? MakeAikenReader(std::move(sink))
                                                     : MakeGiftReader(std::move(sink));
  // The converted text comes in pieces; each line goes to the reader as soon
  // as its CR LF is there.
  std::string line;
  read.conversion = ConvertToQuizFile(utf8, [&](std::string_view piece) {
    for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
      line += piece.substr(0, end);
      // A piece may end between CR and LF. The CR then waits in line: after "abc\r" and "\nde" the
      // reader gets "abc", and "de" is kept for the next piece.
      line.pop_back();  // the CR of the line end
      reader->Line(line);
      line.clear();
      piece.remove_prefix(end + 1);
    }
    line += piece;
  });
  // The last line may have no line end, and it must reach the reader before Finish.
  if (!line.empty()) reader->Line(line);
  read.file = reader->Finish();
  return read;
}

std::string ImportedQuizFile(ImportRead& read, const ImportSettings& settings,
                             const std::string& input_path, const ActionNames& names) {
  const ExchangeFile& file = read.file;
  TQuizData data = std::move(read.questions);
  // Leaves an empty quiz behind instead of a moved-from one; a second call with the same read
  // would find no questions.
  read.questions = TQuizData();
  if (settings.title) {
    // The typed title goes through Windows-1251 and back, which refuses characters the quiz file
    // cannot hold. The file's own title below is in those bytes already.
    data.Title = DecodeCp1251(TitleBytes(*settings.title, "заглавието от " + names.title));
  } else if (file.title) {
    data.Title = DecodeCp1251(*file.title);
  } else {
    data.Title = DecodeCp1251(TitleBytes(
        NameOfInput(input_path), "името на файла като заглавие (дайте друго с " + names.title + ")"));
  }
  const std::int32_t tw = settings.tw.value_or(file.tw.value_or(50));
  const std::int32_t tri = settings.tri.value_or(file.tri.value_or(90));
  // Tested after the defaults are filled in, so a single setting can fail: tw 95 alone meets the
  // default tri of 90.
  if (tw >= tri) {
    throw Failure("tw (" + DecimalText(tw) + ") трябва да е по-малко от tri (" +
                  DecimalText(tri) + "), иначе оценка не се изчислява");
  }
  data.tw = DecimalText(tw);
  data.tri = DecimalText(tri);
  TextList points;
  std::int64_t total = 0;
  for (std::int64_t k = 0; k < data.Points.Count(); ++k) {
    const std::string_view given = data.Points.RawAt(k);
    const std::int32_t value =
        settings.points.value_or(given.empty() ? 1 : *TryIntegerText(given));
    points.Append(DecimalText(value));
    total += value;
  }
  data.Points = std::move(points);
  // The maximum is the sum of the points as written: 2, none given and 3 make 2 + 1 + 3 = 6.
  data.max = DecimalText(total);
  return QuizFileBytes(data);
}

}  // namespace quiz
