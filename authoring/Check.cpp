// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Check.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "authoring/Bands.h"
#include "authoring/Wording.h"
#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "runtime/Utf16.h"
#include "runtime/Utf8.h"

namespace quiz {
namespace {

// A raw line quoted, decoded as the program decodes it. Each byte is one
// character, so only the bytes that can be shown are decoded.
std::string Shown(std::string_view raw_line, std::size_t limit = 60) {
  // One byte more than the limit is decoded, so a line over the limit still reaches Quoted as
  // longer than the limit.
  return Quoted(DecodeCp1251(raw_line.substr(0, limit + 1)), limit);
}

std::string Count(std::int64_t count) { return DecimalText(count); }

// " (и още 3 такива реда)" for the lines of a kind after the first one.
std::string MoreLines(std::int64_t more) {
  if (more == 0) return "";
  return more == 1 ? " (и още 1 такъв ред)" : " (и още " + Count(more) + " такива реда)";
}

// An empty line is blank too, since the search finds nothing in it. LF is in the set because a
// line can hold one: only CR ends a line here.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\n") == std::string_view::npos;
}

// Collects the problems of one loaded file. Each check adds what it finds through Add, and Take
// ends the work. The finder keeps references to the file, the data and the names, so these must
// outlive it.
class ProblemFinder {
 public:
  ProblemFinder(const RawFile& file, const TQuizData& data, char separator,
                const ActionNames& names, std::size_t kept)
      : file_(file), data_(data), separator_(separator), names_(names), kept_(kept) {}

  // The list is moved out, so this is the last call on a finder. count_ still includes the
  // problems that were dropped, so a caller can tell how many there were beyond the list.
  Problems Take() {
    KeepFirst();
    return {std::move(problems_), count_};
  }

  void Add(std::int64_t line, std::string message) {
    ++count_;
    problems_.push_back({line, std::move(message)});
    // With kept_ = 10 the 22nd entry triggers a cut back to 10. Cutting early loses nothing: a
    // dropped problem already has kept_ others ahead of it, and later ones can only push it
    // further back.
    if (problems_.size() > 2 * kept_ + 1) KeepFirst();  // memory stays bounded
  }

  void Encoding() {
    if (const auto sign = FindUtf16Sign(file_.Bytes())) {
      Add(1, "файлът е записан в UTF-16 (" + Utf16SignText(*sign) +
                 "), а програмата чете само Windows-1251: запишете го като UTF-8 и го "
                 "преобразувайте с " + names_.convert);
    }
  }

  void LineEnds() {
    const std::string_view data = file_.Data();
    if (data.find('\r') == std::string_view::npos && data.find('\n') != std::string_view::npos) {
      Add(1, "редовете завършват само с LF, както ги записват редакторите в Linux, а програмата "
             "приключва ред само при CR: целият файл се чете като един ред (преобразувайте го с " +
                 names_.convert + ")");
      // Such a file is one single line that holds each LF, so going on would report the same fault
      // a second time.
      return;
    }
    FirstOfKind([](std::string_view line) { return line.find('\n') != std::string_view::npos; },
                [](std::string_view) {
                  return std::string(
                      "знак LF без CR пред него: програмата не го брои за край на ред и чете "
                      "текста след него в същия ред");
                });
  }

  // The message shows the same bytes twice: decoded as Windows-1251, which is what the learner
  // would see, and unchanged as UTF-8, which is what the teacher typed.
  void CodePage() {
    FirstOfKind(LooksLikeUtf8, [this](std::string_view line) {
      return "текстът е записан в UTF-8 и ще се покаже като " + Shown(line, 30) + " вместо " +
             Quoted(line, 30) + "; файлът трябва да е в Windows-1251 (преобразувайте го с " +
             names_.convert + ")";
    });
  }

  void EndOfData() {
    const std::string& bytes = file_.Bytes();
    const std::size_t stop = file_.Data().size();
    // Data() stops before the Ctrl-Z. Nothing is reported when there is none or when it is the
    // last byte, as no text is lost then. In 100 bytes with the sign at offset 90, 100 - 90 - 1 =
    // 9 bytes are ignored.
    if (stop >= bytes.size() || stop + 1 == bytes.size()) return;
    Add(file_.LineAt(stop),
        "знак Ctrl-Z (байт 0x1A): програмата спира да чете тук и пренебрегва останалите " +
            Count(static_cast<std::int64_t>(bytes.size() - stop - 1)) + " байта на файла");
  }

  // Takes the place of Questions and Closing when the count cannot be read: the place of the
  // closing lines is worked out from that count.
  void CountLine(const std::string& failure) {
    Add(kCountLine, "броят на въпросите " + Shown(file_.Line(kCountLine)) +
                        " не е цяло число: програмата показва грешката „" +
                        ShownText(failure, 120) + "“ и не чете въпросите");
  }

  void Questions() {
    const std::int64_t count = data_.Questions.Count();
    const std::int64_t lines = file_.LineCount();
    if (count == 0) {
      Add(kCountLine, "броят на въпросите е " + Shown(file_.Line(kCountLine)) +
                          ": тестът няма нито един въпрос");
    }
    // For 20 questions 12 + 10 × 20 = 212 lines are needed. This one message covers the missing
    // lines, so the checks below leave out a letter, points or closing value whose line is past
    // the end.
    if (lines < LinesNeeded(count)) {
      Add(kCountLine, "за " + Count(count) + " въпроса файлът трябва да има " +
                          Count(LinesNeeded(count)) + " реда (12 + 10 × " + Count(count) +
                          "), а има " + Count(lines) +
                          "; липсващите редове програмата чете като празни");
    }
    // Bounds the loop by what the file holds, so a huge count in a short file costs no time.
    const std::int64_t in_file = QuestionsInFile(file_, data_);
    for (std::int64_t k = 0; k < in_file; ++k) {
      for (std::int64_t field : {kQuestionText, kAnswerA, kAnswerB, kAnswerC, kAnswerD, kLetter,
                                 kPoints}) {
        const std::int64_t line = QuestionLine(k, field);
        // Measured on the raw line, where one byte is one character.
        if (file_.Line(line).size() > kMaxEntryLength) {
          Add(line, "редът е дълъг " + Count(static_cast<std::int64_t>(file_.Line(line).size())) +
                        " байта: програмата показва само първите " +
                        Count(static_cast<std::int64_t>(kMaxEntryLength)));
        }
      }
      // The last question may be cut off by the end of the file. Without this test its missing
      // letter would be reported again as an empty one.
      if (QuestionLine(k, kLetter) <= lines) Letter(k);
      if (QuestionLine(k, kPoints) <= lines) Points(k);
    }
    ScoreLimits(in_file);
  }

  // The score is a 32-bit integer: a learner who answers right every
  // question worth more than nothing (or every one worth less) must not take
  // it past its range. The first question where that can happen is named.
  void ScoreLimits(std::int64_t in_file) {
    // Gains and losses are summed apart, in 64 bits, so a sum can pass the 32-bit limit and still
    // be shown. Two questions of 2000000000 points give 4000000000 at the second, above
    // 2147483647, and the second is named.
    std::int64_t gains = 0;
    std::int64_t losses = 0;
    for (std::int64_t k = 0; k < in_file; ++k) {
      const auto points = TryIntegerText(data_.Points.At(k));
      // Points that are no whole number were already reported by Points and cannot add to the
      // score.
      if (!points) continue;
      (*points > 0 ? gains : losses) += *points;
      // Only the sum that this question changed can have passed a limit now. Zero points go to the
      // losses and change nothing.
      const std::int64_t total = *points > 0 ? gains : losses;
      if (total > std::numeric_limits<std::int32_t>::max() ||
          total < std::numeric_limits<std::int32_t>::min()) {
        Add(QuestionLine(k, kPoints),
            "с верни отговори до този въпрос резултатът става " + Count(total) +
                ", а програмата брои само от " +
                Count(std::numeric_limits<std::int32_t>::min()) + " до " +
                Count(std::numeric_limits<std::int32_t>::max()) +
                ": тук тя показва грешка „Integer overflow“ и ученикът не може да продължи");
        return;
      }
    }
  }

  void Closing() {
    const std::int64_t count = data_.Questions.Count();
    const std::int64_t lines = file_.LineCount();
    // Stays true only while the maximum and both thresholds are present and readable. Grading
    // relies on that.
    bool usable = true;
    if (ClosingLine(count, kMax) <= lines) {
      if (!TryRealText(data_.max, separator_)) {
        Add(ClosingLine(count, kMax), MaxProblem());
        usable = false;
      }
    } else {
      usable = false;  // the missing lines are already reported
    }
    for (auto [field, name] : {std::pair{kTw, "прагът за Среден(3)"},
                               std::pair{kTri, "прагът за Отличен(6)"}}) {
      const std::string& text = field == kTw ? data_.tw : data_.tri;
      if (ClosingLine(count, field) > lines) {
        usable = false;
      } else if (!TryIntegerText(text)) {
        Add(ClosingLine(count, field), std::string(name) + " " + Quoted(text) +
                                           " не е цяло число: оценката не може да се изчисли");
        usable = false;
      }
    }
    if (usable) Grading(ClosingLine(count, kTri));

    for (std::int64_t line = LinesNeeded(count) + 1; line <= lines; ++line) {
      if (IsBlank(file_.Line(line))) continue;
      std::int64_t more = 0;
      for (std::int64_t later = line + 1; later <= lines; ++later) {
        if (!IsBlank(file_.Line(later))) ++more;
      }
      Add(line, "текстът след последния ред на теста се пренебрегва: " + Shown(file_.Line(line)) +
                    MoreLines(more) + "; ако е въпрос, увеличете броя на ред 5");
      break;
    }
  }

 private:
  // Reports the first line for which `is_problem` holds, with the number of
  // further such lines: a file saved the wrong way has it on every line.
  template <typename Test, typename Message>
  void FirstOfKind(Test is_problem, Message message) {
    // Lines are numbered from 1, so 0 means that none has been found yet.
    std::int64_t first = 0;
    std::int64_t more = 0;
    for (std::int64_t line = 1; line <= file_.LineCount(); ++line) {
      if (!is_problem(file_.Line(line))) continue;
      if (first == 0) {
        first = line;
      } else {
        ++more;
      }
    }
    if (first != 0) Add(first, message(file_.Line(first)) + MoreLines(more));
  }

  void Letter(std::int64_t k) {
    // The raw bytes are compared, without decoding, because the answer must match one exact byte.
    const std::string_view letter = data_.Correct.RawAt(k);
    if (IsAnswerLetter(letter)) return;
    std::string why;
    // The first reason that fits is given, so "a " is explained by its space and not by its small
    // letter. A text such as "E" fits none and is reported without a reason.
    if (letter.empty()) {
      why = " (тук редът е празен)";
    } else if (letter.find_first_of(" \t") != std::string_view::npos) {
      why = " (тук има интервал)";
    } else if (letter == "a" || letter == "b" || letter == "c" || letter == "d") {
      why = " (тук е малка буква)";
    } else if (letter.find_first_of("\xC0\xC2\xD1\xE0\xE2\xF1") != std::string_view::npos) {
      // One such byte anywhere in the text is enough. A Cyrillic letter can look just like the
      // Latin one, so the quoted text alone would not show what is wrong.
      why = " (тук е кирилска буква)";
    }
    Add(QuestionLine(k, kLetter), "верният отговор " + Shown(letter) +
                                      " не е точно A, B, C или D, главна латинска буква и нищо "
                                      "друго" + why + ": никой отговор няма да се приеме за верен");
  }

  void Points(std::int64_t k) {
    const std::string points = data_.Points.At(k);
    if (TryIntegerText(points)) return;
    Add(QuestionLine(k, kPoints), "точките " + Quoted(points) +
                                      " не са цяло число: при верен отговор програмата "
                                      "показва грешка и ученикът остава на този въпрос");
  }

  std::string MaxProblem() const {
    std::string message = "максимумът " + Quoted(data_.max) +
                          " не е число с десетичен знак „" + std::string(1, separator_) + "“";
    for (char other : {'.', ','}) {
      // The hint is added only when the other sign would make the text a number, as for "12,5"
      // where the separator is a point.
      if (other != separator_ && TryRealText(data_.max, other)) {
        message += " (записан е с „" + std::string(1, other) +
                   "“; програмата взема десетичния знак от регионалните настройки на "
                   "компютъра)";
      }
    }
    return message + ": оценката не може да се изчисли";
  }

  void Grading(std::int64_t line) {
    // The maximum is read without a test, so Closing must have found it readable before it calls
    // this.
    const ScoreRange scores = ScoresUpTo(*TryRealText(data_.max, separator_));
    const std::vector<GradeBand> bands =
        GradeBands(data_.tw, data_.tri, data_.max, separator_, scores);
    const std::string values = "(max " + Quoted(data_.max) + ", tw " + Quoted(data_.tw) +
                               ", tri " + Quoted(data_.tri) + ")";
    // These point into bands, which must stay unchanged while they are used.
    std::vector<const GradeBand*> failed;
    for (const GradeBand& band : bands) {
      if (band.failed) failed.push_back(&band);
    }
    if (!failed.empty()) {
      std::string errors;
      for (const GradeBand* band : failed) {
        const std::string error = "„" + band->outcome + "“";
        // Each message is listed once, however many runs fail with it. The search includes the
        // quotation marks, so a message that is only part of a longer one is still added.
        if (errors.find(error) == std::string::npos) {
          errors += (errors.empty() ? "" : " или ") + error;
        }
      }
      // Three cases: no score works and there is just one, no score works out of a range, or only
      // some fail. In the last case the first failing run is shown, and further ones are only
      // hinted at.
      const std::string which =
          failed.size() == bands.size()
              ? (scores.first == scores.last
                     ? "резултат " + Count(scores.first)
                     : "нито един резултат от " + Count(scores.first) + " до " +
                           Count(scores.last))
              : "резултат " + RangeText(failed.front()->first, failed.front()->last) +
                    (failed.size() > 1 ? " и други" : "");
      Add(line, "с тези стойности " + values + " програмата не изчислява оценка за " + which +
                    ": грешка " + errors + ", а ученикът вижда „??“");
      // A failed run has a message instead of a grade, so the comparison below is left out.
      return;
    }
    // The grade moves in one direction only over the scores, so the two end runs are enough to
    // tell which. A lowest score that gives 6 and a highest that gives 2 is reported; equal grades
    // are not.
    const auto lowest = GradeNumber(bands.front().outcome);
    const auto highest = GradeNumber(bands.back().outcome);
    if (lowest && highest && *lowest > *highest) {
      Add(line, "по-високият резултат дава по-ниска оценка " + values + ": " +
                    Count(scores.first) + " точки дават " + bands.front().outcome + ", а " +
                    Count(scores.last) + " точки — " + bands.back().outcome +
                    "; прагът за Отличен(6) трябва да е над прага за Среден(3), а максимумът — "
                    "положителен");
    }
  }

  // Sorts by line (problems of one line in the order found) and drops all
  // but the first kept_.
  void KeepFirst() {
    // The sort must be stable: Add calls this repeatedly, and problems of one line have to keep
    // their order each time.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    if (problems_.size() > kept_) problems_.resize(kept_);
  }

  const RawFile& file_;
  const TQuizData& data_;
  const char separator_;
  const ActionNames& names_;
  const std::size_t kept_;
  std::vector<Problem> problems_;
  std::int64_t count_ = 0;
};

}  // namespace

// Loads without a window, so no callback is passed. A Failure does not leave this function: its
// message is kept in count_failure, next to whatever had been loaded by then.
LoadedQuiz LoadQuizBytes(const RawFile& file) {
  LoadedQuiz loaded;
  try {
    LoadQuizFile(loaded.data, file.SharedBytes(), {});
  } catch (const Failure& failure) {
    loaded.count_failure = failure.Message();
  }
  return loaded;
}

bool IsAnswerLetter(std::string_view letter) {
  return letter == "A" || letter == "B" || letter == "C" || letter == "D";
}

std::int64_t QuestionsInFile(const RawFile& file, const TQuizData& data) {
  // The loader reads question k only when its first line is in the file.
  const std::int64_t lines = file.LineCount();
  // Needed because the division rounds towards zero: one line short would give -1 / 10 + 1 = 1
  // question instead of none.
  if (lines < QuestionLine(0, 0)) return 0;
  // A question counts as soon as its first line is there. With ten lines each, a file that ends
  // nine lines after the first question's start holds 1, and one line more makes 2.
  return std::min(data.Questions.Count(), (lines - QuestionLine(0, 0)) / kLinesPerQuestion + 1);
}

std::int64_t PointsTotal(const RawFile& file, const TQuizData& data) {
  std::int64_t total = 0;
  const std::int64_t in_file = QuestionsInFile(file, data);
  for (std::int64_t k = 0; k < in_file; ++k) {
    // Negative points lower the total, and points that are no whole number add nothing.
    if (const auto points = TryIntegerText(data.Points.At(k))) total += *points;
  }
  return total;
}

Problems FindProblems(const RawFile& file, const TQuizData& data,
                      const std::optional<std::string>& count_failure, char decimal_separator,
                      const ActionNames& names, std::size_t kept) {
  ProblemFinder finder(file, data, decimal_separator, names, kept);
  // The first four checks need only the file itself, so they run even when the count was
  // unreadable. The order of the calls decides the order of problems on the same line.
  finder.Encoding();
  finder.LineEnds();
  finder.CodePage();
  finder.EndOfData();
  if (count_failure) {
    finder.CountLine(*count_failure);
  } else {
    finder.Questions();
    finder.Closing();
  }
  return finder.Take();
}

}  // namespace quiz
