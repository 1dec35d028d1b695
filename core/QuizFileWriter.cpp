// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QuizFileWriter.h"

#include <string_view>

#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Puts values on their lines in rising order, and the labels on the lines
// between them.
class LineWriter {
 public:
  explicit LineWriter(std::int64_t count) : count_(count) {}

  // `bytes` on line `line`, after the labels of the lines before it.
  void Put(std::int64_t line, std::string_view bytes) {
    LabelsUpTo(line);
    // An LF is an ordinary character within a line, even at its start: the
    // line end before it already has its own.
    const char stops[] = {'\r', kEndOfData};
    if (bytes.find_first_of(std::string_view(stops, sizeof stops)) != std::string_view::npos) {
      throw Failure("Quiz file line " + DecimalText(line) + " cannot hold a CR or Ctrl-Z");
    }
    out_ += bytes;
    out_ += kLineEnd;
    ++next_;
  }

  // A UTF-8 text on line `line`.
  void PutText(std::int64_t line, std::string_view utf8) {
    const std::optional<std::string> bytes = EncodeCp1251Text(utf8);
    if (!bytes) {
      throw Failure("Quiz file line " + DecimalText(line) +
                    " cannot hold a character outside Windows-1251");
    }
    Put(line, *bytes);
  }

  // An entry of a question list on line `line`.
  void PutEntry(std::int64_t line, std::string_view bytes) {
    if (bytes.size() > kMaxEntryLength) {
      throw Failure("Quiz file line " + DecimalText(line) + " is longer than " +
                    DecimalText(static_cast<std::int64_t>(kMaxEntryLength)) + " bytes");
    }
    Put(line, bytes);
  }

  std::string Take() {
    LabelsUpTo(LinesNeeded(count_) + 1);
    return std::move(out_);
  }

 private:
  void LabelsUpTo(std::int64_t line) {
    for (; next_ < line; ++next_) {
      out_ += *EncodeCp1251Text(LabelLine(next_, count_).value_or(""));
      out_ += kLineEnd;
    }
  }

  const std::int64_t count_;
  std::int64_t next_ = 1;
  std::string out_;
};

}  // namespace

std::optional<std::string> LabelLine(std::int64_t line, std::int64_t count) {
  if (line < QuestionLine(0, 0)) {
    if (line == 1) return "Тамсор Quiz: файл с тест";
    if (line == 2) return "Заглавие:";
    if (line == 4) return "Брой въпроси:";
    return std::nullopt;
  }
  if (line < ClosingLine(count, 0)) {
    const std::int64_t field = (line - QuestionLine(0, 0)) % kLinesPerQuestion;
    if (field == 0) {
      return "Въпрос " + DecimalText((line - QuestionLine(0, 0)) / kLinesPerQuestion + 1) + ":";
    }
    if (field == kPoints - 1) return "Точки:";
    if (field == kPoints + 1) return "";
    return std::nullopt;
  }
  switch (line - ClosingLine(count, 0)) {
    case 0:
      return "Оценяване:";
    case kMax - 1:
      return "Максимум точки:";
    case kTw - 1:
      return "Праг за Среден(3), %:";
    case kTri - 1:
      return "Праг за Отличен(6), %:";
    default:
      return std::nullopt;
  }
}

std::string QuizFileBytes(const TQuizData& data) {
  const std::int64_t count = data.Questions.Count();
  const struct {
    QuestionField field;
    const TextList* list;
  } fields[] = {
      {kQuestionText, &data.Questions}, {kAnswerA, &data.AnswersA}, {kAnswerB, &data.AnswersB},
      {kAnswerC, &data.AnswersC},       {kAnswerD, &data.AnswersD}, {kLetter, &data.Correct},
      {kPoints, &data.Points},
  };
  LineWriter lines(count);
  lines.PutText(kTitleLine, data.Title.value_or(""));
  lines.Put(kCountLine, DecimalText(count));
  for (std::int64_t k = 0; k < count; ++k) {
    for (const auto& f : fields) lines.PutEntry(QuestionLine(k, f.field), f.list->RawAt(k));
  }
  lines.PutText(ClosingLine(count, kMax), data.max);
  lines.PutText(ClosingLine(count, kTw), data.tw);
  lines.PutText(ClosingLine(count, kTri), data.tri);
  return lines.Take();
}

}  // namespace quiz
