// Finding the problems of a quiz file, as a teacher who wrote it by hand needs
// to hear of them: each with the line it is on, counted the way the program
// counts lines.
//
// The checker never reads the quiz format itself. Values come from what
// LoadQuizFile stored; only what the loader cannot tell (line ends, the code
// page, Ctrl-Z, line lengths, lines after the end) comes from the raw lines,
// which TextFileReader splits by the program's own rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QuizData.h"

namespace quiz {

// Line numbers of the quiz file, counted from 1. Question k (from 0) takes
// the ten lines from QuestionLine(k, 0); the seven closing lines start right
// after the last question, at line 6 when there are none.
inline constexpr std::int64_t kTitleLine = 3;
inline constexpr std::int64_t kCountLine = 5;
enum QuestionField : std::int64_t {
  kQuestionText = 1, kAnswerA = 2, kAnswerB = 3, kAnswerC = 4, kAnswerD = 5, kLetter = 6,
  kPoints = 8,
};
enum ClosingField : std::int64_t { kMax = 2, kTw = 4, kTri = 6 };

inline std::int64_t QuestionLine(std::int64_t k, std::int64_t field) { return 6 + 10 * k + field; }
inline std::int64_t ClosingLine(std::int64_t count, std::int64_t field) {
  return 6 + 10 * count + field;
}
inline std::int64_t LinesNeeded(std::int64_t count) { return 12 + 10 * count; }

// A quiz file's bytes and its lines as the program splits them.
class RawFile {
 public:
  explicit RawFile(std::string bytes);

  const std::string& Bytes() const { return bytes_; }
  // The bytes the program reads: those before the first Ctrl-Z.
  std::string_view Data() const;
  std::int64_t LineCount() const { return static_cast<std::int64_t>(lines_.size()); }
  // Line `number` (from 1) in full, undecoded; empty past the end of the data.
  std::string_view Line(std::int64_t number) const;

 private:
  std::string bytes_;
  std::vector<std::string> lines_;
};

// All the bytes of a file. Raises the I/O failure of the open or of a read.
std::string ReadWholeFile(const std::string& path);

// The file at `path`. Raises the I/O failure of the open or of a read.
RawFile ReadRawFile(const std::string& path);

// Whether line 5 holds integer text, so that LoadQuizFile gets past it.
bool CountIsIntegerText(const RawFile& file);

// How many of the announced questions begin inside the file; the loader
// leaves the rest empty.
std::int64_t QuestionsInFile(const RawFile& file, const TQuizData& data);

// The sum of the points of the questions in the file that have integer text
// for points.
std::int64_t PointsTotal(const RawFile& file, const TQuizData& data);

struct Problem {
  std::int64_t line;
  std::string message;  // in Bulgarian, quoting the offending text
};

// Every problem of a quiz file, in line order. `data` is what LoadQuizFile
// stored from `file`; `count_failure` is the failure it raised for line 5, if
// it did (the questions and closing lines are then not checked, as the
// program never reads them). `decimal_separator` is the one `max` is read
// with.
std::vector<Problem> FindProblems(const RawFile& file, const TQuizData& data,
                                  const std::optional<std::string>& count_failure,
                                  char decimal_separator);

// A UTF-8 text as a terminal can show it: control characters as <LF>, <TAB>
// or <0x1A>, and after `limit` characters the rest as "…".
std::string ShownText(std::string_view utf8, std::size_t limit = std::string::npos);

// The same in Bulgarian quotation marks: „text“.
std::string Quoted(std::string_view utf8, std::size_t limit = 60);

}  // namespace quiz
