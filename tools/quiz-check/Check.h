// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the problems of a quiz file, as a teacher who wrote it by hand needs
// to hear of them: each with the line it is on, counted the way the program
// counts lines.
//
// The checker never reads the quiz format itself. Values come from what
// LoadQuizFile stored from the file's bytes, and the lines they stand on from
// core/QuizLayout.h; only what the loader cannot tell (line ends, the code
// page, Ctrl-Z, line lengths, lines after the end) comes from the raw lines,
// which TextFileReader splits by the program's own rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QuizData.h"
#include "core/QuizLayout.h"

namespace quiz {

// A quiz file's bytes and its lines as the program splits them.
//
// The lines are not copied: every kLinesPerMark-th line's start is kept, and
// a line is found from the mark before it (at once when reading on from the
// last line asked for). A file of a hundred million empty lines costs a few
// megabytes beyond its bytes.
class RawFile {
 public:
  explicit RawFile(std::string bytes);

  const std::string& Bytes() const { return bytes_; }
  // The bytes the program reads: those before the first Ctrl-Z.
  std::string_view Data() const { return std::string_view(bytes_).substr(0, data_size_); }
  std::int64_t LineCount() const { return line_count_; }
  // Line `number` (from 1) in full, undecoded; empty past the end of the data.
  std::string_view Line(std::int64_t number) const;
  // The line a byte of the data, or the end of the data, stands on (from 1).
  std::int64_t LineAt(std::size_t offset) const;

 private:
  static constexpr std::int64_t kLinesPerMark = 64;

  // The start of the line after the one starting at `start`.
  std::size_t NextLineStart(std::size_t start) const;

  std::string bytes_;
  std::size_t data_size_;
  std::int64_t line_count_ = 0;
  std::vector<std::size_t> marks_;  // the start of lines 1, 1 + kLinesPerMark, ...
  // The last line asked for, to read on from it.
  mutable std::int64_t last_number_ = 1;
  mutable std::size_t last_start_ = 0;
};

// All the bytes of a file, read as the program reads its quiz: a folder,
// device or FIFO is refused. Raises the I/O failure of the open or of a read.
std::string ReadWholeFile(const std::string& path);

// The file at `path`. Raises the I/O failure of the open or of a read.
RawFile ReadRawFile(const std::string& path);

// What the program's loader makes of a quiz file.
struct LoadedQuiz {
  TQuizData data;
  // The failure the loader raised for line 5, if it did; the questions and
  // closing lines are then not read.
  std::optional<std::string> count_failure;
};

// Loads a quiz file's bytes with the program's own loader. The bytes are in
// memory, so no read can fail: the failure of line 5 is the only one, and it
// comes back in count_failure.
LoadedQuiz LoadQuizBytes(std::string_view bytes);

// Whether `letter` is a right answer's letter the program can match: exactly
// "A", "B", "C" or "D".
bool IsAnswerLetter(std::string_view letter);

// "first–last", or one number when the two are equal.
std::string RangeText(std::int64_t first, std::int64_t last);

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

// Problems kept at most: a file saved the wrong way can have one on every
// line, and a teacher reads the first ones.
inline constexpr std::size_t kProblemsKept = 100;

struct Problems {
  std::vector<Problem> first;  // the first ones in line order, at most `kept`
  std::int64_t count = 0;      // how many there are in all
};

// The problems of a quiz file, in line order. `data` is what LoadQuizFile
// stored from `file`; `count_failure` is the failure it raised for line 5, if
// it did (the questions and closing lines are then not checked, as the
// program never reads them). `decimal_separator` is the one `max` is read
// with. Keeps the first `kept` problems and counts the rest.
Problems FindProblems(const RawFile& file, const TQuizData& data,
                      const std::optional<std::string>& count_failure, char decimal_separator,
                      std::size_t kept = kProblemsKept);

// Why a file's bytes are surely UTF-16: its byte-order mark, or many NUL
// bytes (a tenth of the bytes or more, at least 16), all at even or all at
// odd places, as UTF-16 has them; nothing when they are not.
std::optional<std::string> Utf16Sign(std::string_view bytes);

// A UTF-8 text as a terminal can show it: control characters as <LF>, <TAB>
// or <0x1A>, and after `limit` characters the rest as "…".
std::string ShownText(std::string_view utf8, std::size_t limit = std::string::npos);

// The same in Bulgarian quotation marks: „text“.
std::string Quoted(std::string_view utf8, std::size_t limit = 60);

}  // namespace quiz
