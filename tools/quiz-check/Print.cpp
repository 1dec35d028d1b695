// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiz-check/Print.h"

#include <cstdint>
#include <iostream>

#include "authoring/Bands.h"
#include "authoring/Wording.h"
#include "core/Grade.h"
#include "core/QuizLayout.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

// Lines shown at most of one kind on standard error: a file in the wrong
// format has one on every line.
constexpr std::size_t kShown = 30;

// "IN: и още N<unit>" when `total` lines of a kind are more than the `shown`.
void PrintMore(std::ostream& out, const std::string& in, std::int64_t total, std::size_t shown,
               const std::string& unit) {
  // `total` may count lines that the caller never kept. When all were shown the difference is 0
  // and nothing is printed.
  const std::int64_t more = total - static_cast<std::int64_t>(shown);
  if (more > 0) out << in << ": и още " << DecimalText(more) << unit << '\n';
}

// `total` is how many there are; `problems` holds the first of them.
void PrintLines(const std::string& in, const std::vector<Problem>& problems, std::int64_t total,
                const char* kind) {
  // Declared outside the loop because its final value, the number of lines really printed, goes to
  // PrintMore. With a total of 120, 50 of them held and 30 printed, the last line says 90 more.
  std::size_t shown = 0;
  for (; shown < problems.size() && shown < kShown; ++shown) {
    std::cerr << in << ':' << DecimalText(problems[shown].line) << ": " << kind
              << problems[shown].message << '\n';
  }
  PrintMore(std::cerr, in, total, shown, "");
}

// A value as the file has it, quoted unless it is what the program expects.
std::string Value(const std::string& text, bool expected) {
  return expected ? text : Quoted(text);
}

// `k` counts from 0, and so do the lists; the learner's number is k + 1. The line in the file is
// printed beside it so that the teacher can find the question.
void PrintQuestion(std::ostream& out, const TQuizData& data, std::int64_t k) {
  out << "\nВъпрос " << DecimalText(k + 1) << " (ред " << DecimalText(QuestionLine(k, kQuestionText))
      << "): " << ShownText(data.Questions.At(k)) << '\n';
  // The four lists in the order of their letters, so that one index picks both the list and the
  // letter 'A' + i.
  const TextList* answers[] = {&data.AnswersA, &data.AnswersB, &data.AnswersC, &data.AnswersD};
  for (int i = 0; i < 4; ++i) {
    out << "  " << static_cast<char>('A' + i) << ") " << ShownText(answers[i]->At(k)) << '\n';
  }
  const std::string letter = data.Correct.At(k);
  const std::string points = data.Points.At(k);
  // The letter and the points are printed even when they are wrong; quotation marks then set them
  // apart as values the program does not expect.
  out << "  Верен отговор: "
      << Value(letter, IsAnswerLetter(letter))
      << "; точки: " << Value(points, TryIntegerText(points).has_value()) << '\n';
}

void PrintGrading(std::ostream& out, const RawFile& file, const TQuizData& data,
                  char separator) {
  // The parse depends on the decimal separator, so a maximum that is a number with one separator
  // may fail with another. The same separator is passed on to GradeBands and shown in the heading
  // of the grades.
  const auto max = TryRealText(data.max, separator);
  out << "\nМаксимум (max): " << Value(data.max, max.has_value())
      << "; сбор от точките на въпросите: " << DecimalText(PointsTotal(file, data)) << '\n';
  out << "Праг за Среден(3) (tw): " << Value(data.tw, TryIntegerText(data.tw).has_value())
      << " %; праг за Отличен(6) (tri): " << Value(data.tri, TryIntegerText(data.tri).has_value())
      << " %\n";
  const std::int64_t closing_ends = LinesNeeded(data.Questions.Count());
  // Grades are worked out only when all three values can be read and the file has at least the
  // lines its question count calls for. Past this point `max` holds a value and may be
  // dereferenced.
  if (!max || !TryIntegerText(data.tw) || !TryIntegerText(data.tri) ||
      file.LineCount() < closing_ends) {
    out << "Оценки: не могат да се изчислят\n";
    return;
  }
  const ScoreRange scores = ScoresUpTo(*max);
  const std::vector<GradeBand> bands =
      GradeBands(data.tw, data.tri, data.max, separator, scores);
  out << "Оценки за резултат от " << RangeText(scores.first, scores.last) << " (десетичен знак „"
      << separator << "“):\n";
  // Goes by grade rather than by band, so that each grade from 2 to 6 gets its line. A grade
  // reached in several separate bands has its ranges joined with commas, and one that no score
  // reaches shows a dash.
  for (int grade = 2; grade <= 6; ++grade) {
    std::string ranges;
    for (const GradeBand& band : bands) {
      // In a failed band `outcome` is the text of an error and not a grade, so it is left for the
      // loop at the end.
      if (band.failed || band.outcome != GradeText(grade)) continue;
      ranges += (ranges.empty() ? "" : ", ") + RangeText(band.first, band.last);
    }
    out << "  " << GradeText(grade) << ": " << (ranges.empty() ? "—" : ranges) << '\n';
  }
  // Scores for which grading fails come after the grades, each band with its error, so that they
  // do not drop out of the listing unseen.
  for (const GradeBand& band : bands) {
    if (band.failed) {
      out << "  ?? (грешка „" << band.outcome << "“): " << RangeText(band.first, band.last) << '\n';
    }
  }
}

}  // namespace

void PrintListing(const std::string& path, const RawFile& file, const TQuizData& data,
                  bool count_read, char decimal_separator) {
  std::ostream& out = std::cout;
  out << "Файл: " << path << '\n';
  out << "Заглавие: " << (data.Title ? ShownText(*data.Title, kMaxEntryLength) : "(не е прочетено)")
      << '\n';
  // Everything below depends on the number of questions, so an unreadable count ends the listing
  // after the title.
  if (!count_read) {
    out << "Въпроси: броят на ред 5 не може да се прочете\n";
    return;
  }
  const std::int64_t count = data.Questions.Count();
  // The count the file states may be larger than the questions it holds. With 10 stated and 7
  // present, the line gives both numbers and only questions 1 to 7 are printed; the grading still
  // follows.
  const std::int64_t in_file = QuestionsInFile(file, data);
  out << "Въпроси: " << DecimalText(count);
  if (in_file < count) {
    out << ", от тях във файла: " << DecimalText(in_file) << " (останалите са празни)";
  }
  out << '\n';
  for (std::int64_t k = 0; k < in_file; ++k) PrintQuestion(out, data, k);
  PrintGrading(out, file, data, decimal_separator);
}

void PrintProblems(const std::string& path, const Problems& problems) {
  // The heading shows the count of all problems, while the loop below prints only those kept in
  // `first`.
  std::cout << "\nПроблеми: " << (problems.count == 0 ? "няма" : DecimalText(problems.count))
            << '\n';
  for (const Problem& problem : problems.first) {
    std::cout << path << ':' << DecimalText(problem.line) << ": " << problem.message << '\n';
  }
  // Needed here only to choose between singular and plural: 31 problems with 30 kept leave 1,
  // which takes "проблем". PrintMore works out the number again and prints nothing when none are
  // left.
  const std::int64_t more = problems.count - static_cast<std::int64_t>(problems.first.size());
  PrintMore(std::cout, path, problems.count, problems.first.size(),
            more == 1 ? " проблем след тези" : " проблема след тези");
}

void PrintConversionErrors(const std::string& in, const Conversion& conversion) {
  // As in PrintLines, this ends as the number of lines printed, from which PrintMore works out the
  // rest.
  std::size_t shown = 0;
  for (; shown < conversion.errors.size() && shown < kShown; ++shown) {
    const ConversionError& error = conversion.errors[shown];
    std::cerr << in << ':' << DecimalText(error.line) << ':' << DecimalText(error.column) << ": "
              << error.message << '\n';
  }
  PrintMore(std::cerr, in, conversion.error_count, shown, " такива знака");
}

void PrintRefusals(const std::string& in, const std::vector<Problem>& refusals) {
  // Without a total the list is taken to be complete, so its own size is the total; lines past the
  // first kShown are still summed up in one.
  PrintRefusals(in, refusals, static_cast<std::int64_t>(refusals.size()));
}

void PrintRefusals(const std::string& in, const std::vector<Problem>& refusals,
                   std::int64_t total) {
  PrintLines(in, refusals, total, "");
}

void PrintNotices(const std::string& in, const std::vector<Problem>& notices) {
  PrintNotices(in, notices, static_cast<std::int64_t>(notices.size()));
}

// The same path as for refusals; the prefix is what tells the user that these lines did not stop
// the command.
void PrintNotices(const std::string& in, const std::vector<Problem>& notices, std::int64_t total) {
  PrintLines(in, notices, total, "бележка: ");
}

void PrintFileMessage(const std::string& in, const std::string& message) {
  std::cerr << in << ": " << message << '\n';
}

void PrintLost(const std::string& in, const std::string& format,
               const std::vector<std::string>& lost) {
  std::cerr << in << ": " << format << " няма място за:\n";
  for (const std::string& what : lost) std::cerr << "  - " << what << '\n';
}

void PrintNotWritten(const std::string& in, const std::string& out, const std::string& what) {
  std::cerr << "quiz-check: " << in << " не е " << what << "; " << out << " не е записан\n";
}

void PrintError(const std::string& message) {
  // Standard output is buffered. Flushing it first keeps the message after the text already
  // printed when both go to one terminal.
  std::cout.flush();
  std::cerr << "quiz-check: " << message << '\n';
}

// Adds no line end; the caller's text must bring its own.
void PrintOut(const std::string& text) { std::cout << text; }

}  // namespace quiz
