// SPDX-License-Identifier: GPL-3.0-or-later
// quiz-check: the problems it finds, the grade bands, the converter, safe
// writing, and the real program's command line, exit status and output.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/Grade.h"
#include "core/QuizData.h"
#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "tests/support/FailureOf.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"
#include "authoring/Bands.h"
#include "authoring/Check.h"
#include "authoring/Files.h"
#include "authoring/QuizText.h"
#include "authoring/RawFile.h"
#include "authoring/SafeFileWriter.h"
#include "authoring/Wording.h"
#include "tools/quiz-check/CommandNames.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// The fixtures sit in the folder that the build passes in as QUIZ_TEST_DATA. An empty name gives
// that folder's own path with a trailing slash, which Program.ExitStatusAndWhereTheOutputGoes uses
// to hand the program a folder instead of a file.
std::string Data(const std::string& name) { return std::string(QUIZ_TEST_DATA) + "/" + name; }

std::string ReadBytes(const std::string& path) { return ReadWholeFile(path); }

// Declared ahead of its definition because StreamedPiecesMakeTheSameFile calls it further up than
// the place where it is defined.
std::string Iconv(const std::string& utf8);

// A UTF-8 text in UTF-16, little-endian, without a byte-order mark.
std::string Utf16Le(const std::string& utf8) {
  // Naming the byte order in "UTF-16LE" is what keeps iconv from writing a byte-order mark; plain
  // "UTF-16" may add one, and the case "UTF-16 without a mark" needs a text that has none.
  iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
  // Two output bytes for each input byte are enough: an ASCII character grows from 1 byte to 2, a
  // Cyrillic one stays at 2, a three-byte one shrinks to 2 and a four-byte one stays at 4. The
  // unused tail is cut off at the end by way of out_left.
  std::string out(utf8.size() * 2, '\0');
  char* in_ptr = const_cast<char*>(utf8.data());
  char* out_ptr = out.data();
  std::size_t in_left = utf8.size(), out_left = out.size();
  iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

// A text with LF line ends given CR LF ones.
std::string CrLfOf(const std::string& text) {
  // Each LF gets a CR put before it without a look at what precedes it, so the text must not have
  // CR LF ends already: "a\r\n" would come out as "a\r\r\n".
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// Binary mode keeps CR, LF, NUL and Ctrl-Z as given. The stream is a temporary, so the file is
// flushed and closed when the statement ends and the next line of a test can already read it or
// start the program on it.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Comparing the names as a set makes the order in which the folder lists them irrelevant. A
// leftover file shows up as an extra name, which is how the tests below notice a temporary file
// that was not removed.
std::set<std::string> Names(const std::string& folder) { return FileNames(folder); }

// A safe write that put the file in place without a warning.
void ExpectWritten(const SafeWrite& written) {
  EXPECT_EQ(written.outcome, SafeWrite::Outcome::kWritten);
  EXPECT_EQ(written.warning, "");
}

// What the program does with a file: the loader's data and the checker's
// problems, found the way quiz-check finds them.
struct Checked {
  // The bytes stay next to the data loaded from them, so that a test can compare a line of the
  // file with the value stored for it, as ItsLineNumbersAreTheLoadersLines does.
  RawFile file;
  TQuizData data;
  std::optional<std::string> count_failure;
  std::vector<Problem> problems;
};

// The file is read once and both the loader and the checker work from those same bytes. Loading
// has to come first, since FindProblems takes the loaded data and the loader's failure as input.
// Just the kept problems are returned; the total that FindProblems also gives is dropped.
Checked CheckFile(const std::string& path, char separator) {
  Checked checked{ReadRawFile(path), {}, {}, {}};
  LoadedQuiz loaded = LoadQuizBytes(checked.file);
  checked.data = std::move(loaded.data);
  checked.count_failure = std::move(loaded.count_failure);
  checked.problems =
      FindProblems(checked.file, checked.data, checked.count_failure, separator, kCommandNames)
          .first;
  return checked;
}

// Meant to be streamed after a failed expectation, so that the log lists what was really found. It
// starts with a line break to stand clear of the case name printed before it.
std::string Describe(const std::vector<Problem>& problems) {
  std::string text = "\nproblems found:\n";
  for (const Problem& problem : problems) {
    text += "  " + DecimalText(problem.line) + ": " + problem.message + "\n";
  }
  return text;
}

// Matching a fragment instead of the whole message lets the rest of the wording change without
// touching the tables, while the line number must match exactly.
struct ExpectedProblem {
  std::int64_t line;
  std::string fragment;  // a distinctive part of the message
};

// The two lists must agree in length and order, so an unexpected extra problem fails as surely as
// a missing one. The length is checked with ASSERT because the loop indexes both lists by the same
// i. That ASSERT leaves this helper alone: the calling test goes on with its next case.
void ExpectProblems(const std::vector<Problem>& problems,
                    const std::vector<ExpectedProblem>& expected, const std::string& name) {
  ASSERT_EQ(problems.size(), expected.size()) << name << Describe(problems);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(problems[i].line, expected[i].line) << name << Describe(problems);
    EXPECT_NE(problems[i].message.find(expected[i].fragment), std::string::npos)
        << name << ": wanted \"" << expected[i].fragment << "\"" << Describe(problems);
  }
}

// The program's reader, line by line, as a second opinion on RawFile.
std::vector<std::string> ReaderLines(const std::string& bytes) {
  // Goes through MemorySource and TextData, not RawFile, so that the expected lines do not come
  // from the class under test.
  MemorySource source(bytes, 3);
  TextData text;
  while (text.ReadMore(source)) {
  }
  const std::string_view data = text.View();
  std::vector<std::string> lines;
  // Takes the text from start up to the next CR, then goes on behind that line end. Without
  // another CR the rest of the data is the last line. A line end at the very end leaves start
  // equal to the size, so no empty line is added: "a\r\nb\rc\r\n" gives "a", "b" and "c", and
  // empty data gives no lines at all.
  for (std::size_t start = 0; start < data.size();) {
    const CrSearch cr = FindCrs(data, start, 1);
    lines.emplace_back(data.substr(start, cr.at - start));
    start = cr.found == 1 ? LineEndAt(data, cr.at).next : data.size();
  }
  return lines;
}

// RawFile is compared with ReaderLines for line ends of both kinds, mixed and missing. Asking for
// the lines backwards, forwards and by leaps matters because an answer must not depend on which
// line was asked for before.
TEST(RawFile, HasTheLinesTheProgramReadsInAnyOrder) {
  std::string many;
  // 300 short lines, with a bare CR after numbers divisible by 3 and CR LF after the others, so
  // both kinds of line end occur all along the data.
  for (int i = 0; i < 300; ++i) many += std::to_string(i) + (i % 3 == 0 ? "\r" : "\r\n");
  // In the Ctrl-Z case the literal is split after \x1A on purpose: a hex escape takes as many hex
  // digits as follow it, so "\x1Ac" would be read as one escape and not as Ctrl-Z followed by the
  // letter c.
  static const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one line without an end", "abc"},
      {"CR LF and bare CR", "a\r\nb\rc\r\n"},
      {"empty lines", "\r\r\n\r"},
      {"LF alone is text", "a\nb\r\n\nc"},
      {"Ctrl-Z ends the data", "a\r\nb\x1A" "c\r\nd"},
      {"many lines, past several marks", many},
  };
  for (const auto& c : cases) {
    const RawFile file(c.bytes);
    const std::vector<std::string> lines = ReaderLines(c.bytes);
    // The loops below index lines by numbers taken from LineCount(), so a wrong count has to stop
    // the test here. File lines count from 1 and the vector from 0, hence the n - 1.
    ASSERT_EQ(file.LineCount(), static_cast<std::int64_t>(lines.size())) << c.name;
    // Backwards, forwards, then by leaps.
    for (std::int64_t n = file.LineCount(); n >= 1; --n) {
      EXPECT_EQ(file.Line(n), lines[static_cast<std::size_t>(n - 1)]) << c.name << " line " << n;
    }
    for (std::int64_t n = 1; n <= file.LineCount(); ++n) {
      EXPECT_EQ(file.Line(n), lines[static_cast<std::size_t>(n - 1)]) << c.name << " line " << n;
    }
    for (std::int64_t n = 1; n <= file.LineCount(); n += 97) {
      EXPECT_EQ(file.Line(n), lines[static_cast<std::size_t>(n - 1)]) << c.name << " line " << n;
    }
    // Numbers outside the file give empty text instead of a failure. Other tests lean on this: for
    // a file cut short, the computed number of a closing line lies past the end and must read as
    // "".
    EXPECT_EQ(file.Line(0), "") << c.name;
    EXPECT_EQ(file.Line(file.LineCount() + 1), "") << c.name;
    // The line of the end of the data: the line a character put there joins.
    const std::size_t end = file.Data().size();
    EXPECT_EQ(file.LineAt(end),
              static_cast<std::int64_t>(ReaderLines(std::string(file.Data()) + "#").size()))
        << c.name;
  }
}

TEST(FindProblems, OneFixtureForEachProblem) {
  static const struct {
    const char* file;
    char separator;
    std::vector<ExpectedProblem> problems;
  } cases[] = {
      {"clean.tmz", '.', {}},
      {"max-comma.tmz", ',', {}},
      {"count-not-integer.tmz", '.',
       {{5, "„три“ не е цяло число: програмата показва грешката „'три' is not a valid"}}},
      {"count-zero.tmz", '.', {{5, "„0“: тестът няма нито един въпрос"}}},
      {"lf-only.tmz", '.', {{1, "само с LF"}, {5, "„“ не е цяло число"}}},
      {"lone-lf.tmz", '.', {{1, "LF без CR"}}},
      {"utf8.tmz", '.', {{1, "„Tamsor Quiz С‚РµСЃС‚“ вместо „Tamsor Quiz тест“"}}},
      {"ctrl-z.tmz", '.',
       {{5, "42 реда (12 + 10 × 3), а има 17"}, {17, "Ctrl-Z (байт 0x1A)"}}},
      {"short.tmz", '.',
       {{5, "42 реда (12 + 10 × 3), а има 32"}, {32, "„70“ не е точно A, B, C или D"}}},
      {"huge-count.tmz", '.',
       {{5, "21474836482 реда (12 + 10 × 2147483647), а има 22"}, {22, "„70“ не е точно"}}},
      {"letters.tmz", '.',
       {{12, "„b“ не е точно A, B, C или D, главна латинска буква и нищо друго (тук е малка"},
        {22, "„A “ не е точно A, B, C или D, главна латинска буква и нищо друго (тук има "},
        {32, "„А“ не е точно A, B, C или D, главна латинска буква и нищо друго (тук е кир"},
        {42, "„“ не е точно A, B, C или D, главна латинска буква и нищо друго (тук редът "}}},
      {"points-not-integer.tmz", '.', {{14, "точките „десет“ не са цяло число"}}},
      {"max-comma.tmz", '.', {{38, "„12,5“ не е число с десетичен знак „.“ (записан е с „,“"}}},
      {"thresholds.tmz", '.',
       {{40, "Среден(3) „40.5“ не е цяло число"}, {42, "Отличен(6) „седемдесет“ не е цяло"}}},
      {"tw-equals-tri.tmz", '.',
       {{42, "нито един резултат от 0 до 30: грешка „Floating point division by zero“"}}},
      {"max-zero.tmz", '.', {{42, "резултат 0: грешка „Invalid floating point operation“"}}},
      {"inverted.tmz", '.', {{42, "0 точки дават Отличен(6), а 30 точки — Слаб(2)"}}},
      {"notes-after.tmz", '.', {{44, "се пренебрегва: „Бележки за учителя“ (и още 1 такъв"}}},
      {"long-line.tmz", '.', {{7, "дълъг 5000 байта: програмата показва само първите 4095"}}},
  };
  for (const auto& c : cases) {
    ExpectProblems(CheckFile(Data(c.file), c.separator).problems, c.problems,
                   std::string(c.file) + " with '" + c.separator + "'");
  }
}

// Files built in memory for the edges: the loader reads them through a
// reader, the checker gets the same bytes.
TEST(FindProblems, EdgesOfTheFile) {
  const std::string closing = "#\r\n#\r\n10\r\n#\r\n40\r\n#\r\n70\r\n";
  const std::string head = "#\r\n#\r\nT\r\n#\r\n";
  const std::string one = "#\r\nQ\r\na\r\nb\r\nc\r\nd\r\nA\r\n#\r\n10\r\n#\r\n";
  // The same question as `one`, but with the given points, for the cases where the running total
  // matters.
  const auto Points = [](const std::string& points) {
    return "#\r\nQ\r\na\r\nb\r\nc\r\nd\r\nA\r\n#\r\n" + points + "\r\n#\r\n";
  };
  const struct {
    const char* name;
    std::string bytes;
    std::vector<ExpectedProblem> problems;
  } cases[] = {
      {"empty file", "", {{5, "„“ не е цяло число"}}},
      {"only a Ctrl-Z, harmless at the end", "\x1A", {{5, "„“ не е цяло число"}}},
      {"Ctrl-Z on line 1", "\x1A" + head + "1\r\n" + one + closing,
       {{1, "Ctrl-Z (байт 0x1A): програмата спира да чете тук и пренебрегва останалите 70 байта"},
        {5, "„“ не е цяло число"}}},
      {"Ctrl-Z at the start of line 4", "#\r\n#\r\nT\r\n\x1A#\r\n1\r\n",
       {{4, "Ctrl-Z"}, {5, "„“ не е цяло число"}}},
      {"Ctrl-Z after a bare CR", "#\r\n#\r\nT\r\x1A\r\n", {{4, "Ctrl-Z"}, {5, "„“"}}},
      {"negative count", head + "-4\r\n" + closing, {{5, "„-4“: тестът няма нито един въпрос"}}},
      {"huge count, nothing after line 5", head + "2147483647\r\n",
       {{5, "21474836482 реда (12 + 10 × 2147483647), а има 5"}}},
      {"no closing lines", head + "1\r\n" + one, {{5, "22 реда (12 + 10 × 1), а има 15"}}},
      {"no line end on the last line", head + "1\r\n" + one + closing.substr(0, closing.size() - 2),
       {}},
      {"blank lines after the end are no text", head + "1\r\n" + one + closing + "\r\n  \r\n\t\r\n",
       {}},
      {"text right after the last line", head + "1\r\n" + one + closing + "note\r\n",
       {{23, "се пренебрегва: „note“; ако е въпрос"}}},
      {"every score the same grade is no inversion",
       head + "1\r\n" + one + "#\r\n#\r\n100\r\n#\r\n1000\r\n#\r\n2000\r\n", {}},
      {"points past the largest score the program counts",
       head + "3\r\n" + Points("7") + Points("2000000000") + Points("147483641") + closing,
       {{34, "резултатът става 2147483648, а програмата брои само от -2147483648 до 2147483647"}}},
      {"the largest score itself", head + "2\r\n" + Points("2000000000") + Points("147483647") + closing,
       {}},
      {"points below the smallest score",
       head + "2\r\n" + Points("-2000000000") + Points("-2000000000") + closing,
       {{24, "резултатът става -4000000000"}}},
      {"gains and losses each in range", head + "2\r\n" + Points("2000000000") + Points("-2000000000") + closing,
       {}},
      {"hexadecimal points and count", head + "$1\r\n" + "#\r\nQ\r\na\r\nb\r\nc\r\nd\r\nA\r\n#\r\n"
                                                      "$A\r\n#\r\n" + closing,
       {}},
  };
  for (const auto& c : cases) {
    TQuizData data;
    MemorySource reader(c.bytes, 5);
    const std::optional<std::string> failure = FailureOf([&] { LoadQuizFile(data, reader, {}); });
    ExpectProblems(FindProblems(RawFile(c.bytes), data, failure, '.', kCommandNames).first,
                   c.problems, c.name);
  }
}

// A quiz of `count` questions whose right letters are all "b".
std::string SmallLetters(int count) {
  // The points are 1 for each question and the maximum equals the count, so the total, the maximum
  // and the thresholds give no problems of their own. The small letters are then the one thing
  // wrong, and the number of problems equals `count`.
  std::string bytes = "#\r\n#\r\nT\r\n#\r\n" + std::to_string(count) + "\r\n";
  for (int k = 0; k < count; ++k) bytes += "#\r\nQ\r\na\r\nb\r\nc\r\nd\r\nb\r\n#\r\n1\r\n#\r\n";
  return bytes + "#\r\n#\r\n" + std::to_string(count) + "\r\n#\r\n40\r\n#\r\n70\r\n";
}

TEST(FindProblems, KeepsTheFirstProblemsAndCountsAll) {
  const std::string bytes = SmallLetters(250);
  const RawFile file(bytes);
  const LoadedQuiz loaded = LoadQuizBytes(file);
  const Problems problems = 
      FindProblems(file, loaded.data, loaded.count_failure, '.', kCommandNames, 3);
  EXPECT_EQ(problems.count, 250);
  ASSERT_EQ(problems.first.size(), 3u);
  for (std::int64_t k = 0; k < 3; ++k) {
    EXPECT_EQ(problems.first[static_cast<std::size_t>(k)].line, QuestionLine(k, kLetter)) << k;
  }
}

// A UTF-16 file is named as one, by its byte-order mark or its NUL bytes.
TEST(FindProblems, NamesUtf16) {
  std::string utf16;
  // Adding the character '\0' really appends a NUL byte; adding the literal "\0" would append
  // nothing, because it ends at once as a C string. The Windows-1251 letters do not become the
  // right UTF-16 ones, but the pattern of a NUL at every second byte is what counts here.
  for (char c : ReadBytes(Data("clean.tmz"))) utf16 += std::string(1, c) + '\0';
  // The row with the big-endian mark keeps the little-endian body, so its message has to come from
  // the mark and not from where the NUL bytes stand.
  static const struct {
    const char* name;
    std::string bytes;
    const char* fragment;
  } cases[] = {
      {"little-endian mark", "\xFF\xFE" + utf16, "UTF-16 (личи по знака FF FE в началото)"},
      {"big-endian mark", "\xFE\xFF" + utf16, "UTF-16 (личи по знака FE FF в началото)"},
      {"no mark", utf16, "UTF-16 (личи по байтовете 0x00 на всеки втори байт)"},
  };
  for (const auto& c : cases) {
    const RawFile file(c.bytes);
    const LoadedQuiz loaded = LoadQuizBytes(file);
    const Problems problems = 
        FindProblems(file, loaded.data, loaded.count_failure, '.', kCommandNames);
    ASSERT_FALSE(problems.first.empty()) << c.name;
    EXPECT_EQ(problems.first.front().line, 1) << c.name;
    EXPECT_NE(problems.first.front().message.find(c.fragment), std::string::npos)
        << c.name << Describe(problems.first);
  }
}

// The checker's line numbers against what the loader stored: the text of
// each line it names must be the value the program shows.
TEST(FindProblems, ItsLineNumbersAreTheLoadersLines) {
  for (const char* name : {"clean.tmz", "short.tmz", "huge-count.tmz", "letters.tmz"}) {
    const Checked checked = CheckFile(Data(name), '.');
    const RawFile& file = checked.file;
    const TQuizData& data = checked.data;
    // RawFile gives the bytes of a line as they are in the file, while the loaded data is UTF-8,
    // so the line is decoded before the two are compared.
    auto line = [&](std::int64_t number) { return DecodeCp1251(file.Line(number)); };
    EXPECT_EQ(data.Title, line(kTitleLine)) << name;
    // The number of questions whose lines the file really has, which can be far below the declared
    // count: huge-count.tmz declares 2147483647. Looping over this number keeps the test short,
    // and the check that it is above 0 makes sure that the loop compares something.
    const std::int64_t in_file = QuestionsInFile(file, data);
    EXPECT_GT(in_file, 0) << name;
    for (std::int64_t k = 0; k < in_file; ++k) {
      EXPECT_EQ(data.Questions.At(k), line(QuestionLine(k, kQuestionText))) << name << " " << k;
      EXPECT_EQ(data.AnswersA.At(k), line(QuestionLine(k, kAnswerA))) << name << " " << k;
      EXPECT_EQ(data.AnswersB.At(k), line(QuestionLine(k, kAnswerB))) << name << " " << k;
      EXPECT_EQ(data.AnswersC.At(k), line(QuestionLine(k, kAnswerC))) << name << " " << k;
      EXPECT_EQ(data.AnswersD.At(k), line(QuestionLine(k, kAnswerD))) << name << " " << k;
      EXPECT_EQ(data.Correct.At(k), line(QuestionLine(k, kLetter))) << name << " " << k;
      EXPECT_EQ(data.Points.At(k), line(QuestionLine(k, kPoints))) << name << " " << k;
    }
    // Past the questions in the file every entry is empty.
    if (in_file < data.Questions.Count()) {
      EXPECT_EQ(data.Questions.At(in_file), "") << name;
    }
    const std::int64_t count = data.Questions.Count();
    EXPECT_EQ(data.max, line(ClosingLine(count, kMax))) << name;
    EXPECT_EQ(data.tw, line(ClosingLine(count, kTw))) << name;
    EXPECT_EQ(data.tri, line(ClosingLine(count, kTri))) << name;
  }
}

TEST(PointsTotal, AddsTheIntegerPointsOfTheQuestionsInTheFile) {
  static const struct {
    const char* file;
    std::int64_t total;
  } cases[] = {
      {"clean.tmz", 30},
      {"points-not-integer.tmz", 20},
      {"huge-count.tmz", 10},
      {"count-zero.tmz", 0},
  };
  for (const auto& c : cases) {
    const Checked checked = CheckFile(Data(c.file), '.');
    EXPECT_EQ(PointsTotal(checked.file, checked.data), c.total) << c.file;
  }
}

// The limit counts characters, not bytes: "абвг" takes 8 bytes in UTF-8, yet it fits a limit of 4
// uncut, and a limit of 2 leaves "аб" and an ellipsis. A byte that is not valid UTF-8, such as
// 0xFF, is shown by its value like a control character.
TEST(ShownText, ShowsControlCharactersAndCutsLongTexts) {
  static const struct {
    const char* text;
    std::size_t limit;
    const char* shown;
  } cases[] = {
      {"Въпрос", std::string::npos, "Въпрос"}, {"a\nb", std::string::npos, "a<LF>b"},
      {"\tx", std::string::npos, "<TAB>x"},    {"\x1A\x7F", std::string::npos, "<0x1A><0x7F>"},
      {"\xFFz", std::string::npos, "<0xFF>z"}, {"абвг", 2, "аб…"},
      {"абвг", 4, "абвг"},                     {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownText(c.text, c.limit), c.shown) << c.text << " limit " << c.limit;
  }
  // The quotes make the space after the letter visible, which is what the reader of a "not exactly
  // A, B, C or D" message has to notice.
  EXPECT_EQ(Quoted("A "), "„A “");
}

// The outcome ComputeGrade gives a score: a grade's name or its failure.
std::string OutcomeOf(std::int64_t score, const std::string& tw, const std::string& tri,
                      const std::string& max, char separator) {
  std::string grade;
  // A failure's message stands in for the grade, so scores that fail and scores that get a grade
  // can be compared as plain strings, in the same form as the outcome of a band.
  const std::optional<std::string> failure =
      FailureOf([&] { grade = ComputeGrade(DecimalText(score), tw, tri, max, separator); });
  return failure.value_or(grade);
}

// Bands cover the range without gap or overlap, and no two neighbours share
// an outcome.
void ExpectTiling(const std::vector<GradeBand>& bands, ScoreRange scores,
                  const std::string& name) {
  // front() and back() below need at least one band, so an empty list has to stop the helper here.
  ASSERT_FALSE(bands.empty()) << name;
  EXPECT_EQ(bands.front().first, scores.first) << name;
  EXPECT_EQ(bands.back().last, scores.last) << name;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    EXPECT_LE(bands[i].first, bands[i].last) << name << " band " << i;
    if (i == 0) continue;
    // Both sides are widened to 64 bits before adding 1, because a band may end at 2147483647 and
    // the sum would overflow a 32-bit integer.
    EXPECT_EQ(std::int64_t{bands[i].first}, std::int64_t{bands[i - 1].last} + 1)
        << name << " band " << i;
    EXPECT_NE(bands[i].outcome, bands[i - 1].outcome) << name << " band " << i;
  }
}

TEST(GradeBands, AgreeWithComputeGradeOnEveryScore) {
  // Besides ordinary thresholds the rows hold the awkward ones: equal thresholds (40 and 40),
  // thresholds in falling order (70 and 40), thresholds outside 0 to 100, and a zero, a negative
  // and a tiny maximum. Some of them make ComputeGrade fail for certain scores, and those failures
  // must form bands of their own.
  static const struct {
    const char *max, *tw, *tri;
    char separator;
  } cases[] = {
      {"100", "40", "85", '.'},  {"30", "40", "70", '.'},    {"12,5", "40", "70", ','},
      {"99.5", "40", "85", '.'}, {"100", "70", "40", '.'},   {"-50", "40", "70", '.'},
      {"30", "40", "40", '.'},   {"0", "40", "70", '.'},     {"7", "0", "100", '.'},
      {"100", "-20", "150", '.'}, {"1e-12", "0", "3", '.'},  {"5000", "1", "2", '.'},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("max ") + c.max + ", tw " + c.tw + ", tri " + c.tri;
    // The range follows from the maximum: "12,5" gives scores 0 to 13, "-50" gives -50 to 0 and
    // "1e-12" gives 0 and 1. It reaches 5000 at most, so asking ComputeGrade about every score
    // stays cheap.
    const ScoreRange scores = ScoresUpTo(RealText(c.max, c.separator));
    const auto bands = GradeBands(c.tw, c.tri, c.max, c.separator, scores);
    ExpectTiling(bands, scores, name);
    bool failed = false;
    for (const GradeBand& band : bands) {
      failed = failed || band.failed;
      // A band is marked as failed exactly when its outcome cannot be read as a grade with a
      // number, so the flag and the text must not contradict each other.
      EXPECT_EQ(band.failed, !GradeNumber(band.outcome).has_value()) << name << " " << band.first;
      for (std::int64_t score = band.first; score <= band.last; ++score) {
        EXPECT_EQ(OutcomeOf(score, c.tw, c.tri, c.max, c.separator), band.outcome)
            << name << ", score " << score;
      }
    }
    // Without failures the grades are monotonic, and bisection finds the
    // same runs as asking every score.
    if (!failed) {
      // The extra argument 0 makes even these small ranges go through bisection, so its bands can
      // be compared one by one with those from the default call, which the loop above has already
      // checked score by score.
      const auto bisected = GradeBands(c.tw, c.tri, c.max, c.separator, scores, 0);
      ASSERT_EQ(bisected.size(), bands.size()) << name;
      for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bisected[i].first, bands[i].first) << name << " band " << i;
        EXPECT_EQ(bisected[i].last, bands[i].last) << name << " band " << i;
        EXPECT_EQ(bisected[i].outcome, bands[i].outcome) << name << " band " << i;
      }
    }
  }
}

// These ranges hold up to 2147483648 scores, too many to ask one by one. Each band is therefore
// sampled at its edges, next to them and in the middle: a border found one score too early or too
// late shows up at an edge.
TEST(GradeBands, BisectHugeRangesAndAgreeAtEveryEdge) {
  static const struct {
    const char *max, *tw, *tri;
  } cases[] = {
      {"1e9", "40", "85"}, {"3e9", "40", "85"}, {"-1e9", "40", "85"}, {"1e9", "85", "40"},
      {"1e300", "40", "85"}, {"1e307", "40", "85"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("max ") + c.max + ", tw " + c.tw + ", tri " + c.tri;
    const ScoreRange scores = ScoresUpTo(RealText(c.max, '.'));
    const auto bands = GradeBands(c.tw, c.tri, c.max, '.', scores);
    ExpectTiling(bands, scores, name);
    // The grades run from Слаб(2) to Отличен(6), so a quiz without failures has at most five runs,
    // whether its grades rise or fall with the score.
    EXPECT_LE(bands.size(), 5u) << name;
    for (const GradeBand& band : bands) {
      // The sums are done in 64 bits, since first + last can exceed the 32-bit range. In a band of
      // a single score, first + 1 and last - 1 lie outside it, and the check below skips them.
      for (std::int64_t score : {std::int64_t{band.first}, std::int64_t{band.first} + 1,
                                 (std::int64_t{band.first} + band.last) / 2,
                                 std::int64_t{band.last} - 1, std::int64_t{band.last}}) {
        if (score < band.first || score > band.last) continue;
        EXPECT_EQ(OutcomeOf(score, c.tw, c.tri, c.max, '.'), band.outcome)
            << name << ", score " << score;
      }
    }
  }
}

TEST(ScoresUpTo, RunsFromZeroToTheMaximumRoundedAwayFromZero) {
  // A maximum between two integers widens the range away from zero, so 99.5 gives 0 to 100 and
  // -7.5 gives -8 to 0. Values beyond 32 bits are clamped to its limits. The lowest limit is
  // written as a subtraction because 2147483648 by itself does not fit an int.
  static const struct {
    double max;
    std::int32_t first, last;
  } cases[] = {
      {100, 0, 100}, {99.5, 0, 100},  {0, 0, 0},   {0.001, 0, 1}, {-7.5, -8, 0},
      {1e20, 0, 2147483647}, {-1e20, -2147483647 - 1, 0},
  };
  for (const auto& c : cases) {
    const ScoreRange scores = ScoresUpTo(c.max);
    EXPECT_EQ(scores.first, c.first) << c.max;
    EXPECT_EQ(scores.last, c.last) << c.max;
  }
}

TEST(ConvertToQuizFile, ConvertsTheTextAndTheLineEnds) {
  // LF, CR and CR LF each count as one line end and become CR LF: "\n\r\n\n" is three ends, not
  // four. A mark at the start is dropped, and a last line without an end does not get one.
  static const struct {
    const char* name;
    std::string utf8, quiz_file;
  } cases[] = {
      {"LF", "Аб\nв\n", "\xC0\xE1\r\n\xE2\r\n"},
      {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"lone CR", "a\rb", "a\r\nb"},
      {"empty lines", "\n\r\n\n", "\r\n\r\n\r\n"},
      {"byte-order mark", "\xEF\xBB\xBFx\n", "x\r\n"},
      {"no line end at the end", "x\ny", "x\r\ny"},
      {"nothing", "", ""},
      {"marks of Windows-1251", "„“ – — … № € « »", "\x84\x93 \x96 \x97 \x85 \xB9 \x88 \xAB \xBB"},
  };
  for (const auto& c : cases) {
    const Conversion conversion = ConvertToQuizFile(c.utf8);
    // The streamed part is evaluated just when the expectation fails, which means that errors is
    // not empty and front() may be called.
    EXPECT_TRUE(conversion.errors.empty()) << c.name << ": " << conversion.errors.front().message;
    EXPECT_EQ(conversion.bytes, c.quiz_file) << c.name;
  }
}

TEST(ConvertToQuizFile, RefusesWhatAQuizFileCannotHold) {
  struct Error {
    std::int64_t line, column;
    const char* fragment;
  };
  // Columns count characters from 1, so the tick after two spaces is at column 3 although it takes
  // three bytes, and a leading byte-order mark takes no column. Characters without a place in
  // Windows-1251 are each reported, but invalid UTF-8 ends the report at its first bad byte. The
  // UTF-16 literals give their length because a plain C string would end at the NUL; the split
  // before "a" keeps that letter out of the hex escape.
  static const struct {
    const char* name;
    std::string utf8;
    std::vector<Error> errors;
  } cases[] = {
      {"a tick", "ok\n  ✓ ок", {{2, 3, "„✓“ (U+2713) няма място в Windows-1251"}}},
      {"ѝ, and a column after a BOM", "\xEF\xBB\xBFѝ", {{1, 1, "„ѝ“ (U+045D)"}}},
      {"every such character", "€✓\r\n✗ 中", {{1, 2, "U+2713"}, {2, 1, "U+2717"}, {2, 3, "U+4E2D"}}},
      {"an emoji", "a😀", {{1, 2, "U+1F600"}}},
      {"a byte-order mark inside", "a\xEF\xBB\xBF", {{1, 2, "U+FEFF"}}},
      {"Windows-1251 already", "\xD2\xE5\xF1\xF2", {{1, 1, "байтът 0xD2 не е част от правилен"}}},
      {"cut short at the end", "ab\xE2\x82", {{1, 3, "0xE2"}}},
      {"overlong form", "\n\xC0\x80", {{2, 1, "0xC0"}}},
      {"only the first bad byte", "\xFF\n\xFF", {{1, 1, "0xFF"}}},
      {"UTF-16 with its mark", std::string("\xFF\xFE" "a\0", 4),
       {{1, 1, "текстът е в UTF-16 (личи по знака FF FE в началото), а не в UTF-8"}}},
      {"UTF-16, big-endian", std::string("\xFE\xFF\0a", 4), {{1, 1, "UTF-16 (личи по знака FE FF"}}},
      {"UTF-16 without a mark", Utf16Le("Въпрос 1: колко е 2 + 2?\nA) 3\nB) 4\n"),
       {{1, 1, "текстът е в UTF-16 (личи по байтовете 0x00 на всеки втори байт)"}}},
      {"a few NUL bytes are only text", std::string("a\0b\n\xE2\x9C\x93", 7), {{2, 1, "U+2713"}}},
  };
  for (const auto& c : cases) {
    const Conversion conversion = ConvertToQuizFile(c.utf8);
    // A single error is enough to leave bytes empty, even if the text around it could be
    // converted, so a caller cannot write half a quiz by mistake.
    EXPECT_EQ(conversion.bytes, "") << c.name;
    ASSERT_EQ(conversion.errors.size(), c.errors.size()) << c.name;
    EXPECT_EQ(conversion.error_count, static_cast<std::int64_t>(c.errors.size())) << c.name;
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_EQ(conversion.errors[i].line, c.errors[i].line) << c.name << " " << i;
      EXPECT_EQ(conversion.errors[i].column, c.errors[i].column) << c.name << " " << i;
      EXPECT_NE(conversion.errors[i].message.find(c.errors[i].fragment), std::string::npos)
          << c.name << ": " << conversion.errors[i].message;
    }
  }
}

// A text full of characters Windows-1251 lacks keeps the first errors and
// counts the rest; streamed, nothing is handed on after the first one.
TEST(ConvertToQuizFile, KeepsTheFirstErrorsAndCountsAll) {
  std::string text = "ok\n";
  for (int i = 0; i < 1000; ++i) text += "✓\n";
  std::string handed;
  const Conversion conversion =
      ConvertToQuizFile(text, [&](std::string_view piece) { handed += piece; });
  EXPECT_EQ(conversion.error_count, 1000);
  ASSERT_EQ(conversion.errors.size(), kConversionErrorsKept);
  EXPECT_EQ(conversion.errors.front().line, 2);
  EXPECT_EQ(conversion.errors.back().line, static_cast<std::int64_t>(kConversionErrorsKept) + 1);
  EXPECT_EQ(handed, "");  // "ok" was still in the first piece
}

// Streamed in pieces, the quiz file is the one made in memory.
TEST(ConvertToQuizFile, StreamedPiecesMakeTheSameFile) {
  std::string text;
  while (text.size() < 300 * 1024) text += "Ред на кирилица – с „кавички“\n";
  std::string handed;
  std::size_t pieces = 0;
  // With a function to receive the pieces, the converter hands over its output bit by bit. Joined
  // in the order they arrive, the pieces must equal both the result made in memory and that of
  // iconv. More than one piece is demanded, or the borders between pieces would go untested.
  const Conversion streamed = ConvertToQuizFile(text, [&](std::string_view piece) {
    handed += piece;
    ++pieces;
  });
  EXPECT_EQ(streamed.error_count, 0);
  EXPECT_GT(pieces, 1u);
  EXPECT_EQ(handed, ConvertToQuizFile(text).bytes);
  EXPECT_EQ(handed, Iconv(CrLfOf(text)));
}

// The C library's converter, as a second opinion.
std::string Iconv(const std::string& utf8) {
  iconv_t converter = iconv_open("WINDOWS-1251", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  // Each Windows-1251 character is one byte and takes at least one byte in UTF-8, so the output
  // cannot be longer than the input.
  std::string out(utf8.size(), '\0');
  char* in_ptr = const_cast<char*>(utf8.data());
  char* out_ptr = out.data();
  std::size_t in_left = utf8.size(), out_left = out.size();
  // iconv returns -1 when it meets a character the target lacks or invalid input. The converter is
  // closed before that result is looked at, so the throw does not leak it.
  const std::size_t result = iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
  out.resize(out.size() - out_left);
  return out;
}

// The lines of a UTF-8 text with LF line ends and a byte-order mark.
std::vector<std::string> Utf8Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text.substr(3));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Follows a quiz the whole way: from UTF-8 text through the converter, the safe writer and the
// loader, and back to UTF-8 values that are compared with the original lines. The bytes are also
// compared with iconv's, so that a mistake made alike in encoding and decoding could not cancel
// itself out.
TEST(ConvertToQuizFile, RoundTripThroughTheLoader) {
  const std::string utf8 = ReadBytes(Data("quiz-utf8.txt"));
  ASSERT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
  const Conversion conversion = ConvertToQuizFile(utf8);
  ASSERT_TRUE(conversion.errors.empty()) << conversion.errors.front().message;

  std::string crlf;
  for (char c : utf8.substr(3)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(conversion.bytes, Iconv(crlf));

  TempFolder folder;
  ExpectWritten(WriteFileSafely(folder / "main.tmz", conversion.bytes, ExistingFile::kKeep));
  const Checked checked = CheckFile(folder / "main.tmz", '.');
  EXPECT_EQ(checked.problems.size(), 0u) << Describe(checked.problems);
  const std::vector<std::string> lines = Utf8Lines(utf8);
  const TQuizData& data = checked.data;
  // Stops here on a wrong count, since the loop and the closing lines below assume three
  // questions. The layout constants are line numbers from 1, hence the - 1 when they index
  // `lines`.
  ASSERT_EQ(data.Questions.Count(), 3);
  EXPECT_EQ(data.Title, lines[kTitleLine - 1]);
  for (std::int64_t k = 0; k < 3; ++k) {
    auto at = [&](std::int64_t field) { return lines[QuestionLine(k, field) - 1]; };
    EXPECT_EQ(data.Questions.At(k), at(kQuestionText)) << k;
    EXPECT_EQ(data.AnswersA.At(k), at(kAnswerA)) << k;
    EXPECT_EQ(data.AnswersD.At(k), at(kAnswerD)) << k;
    EXPECT_EQ(data.Correct.At(k), at(kLetter)) << k;
    EXPECT_EQ(data.Points.At(k), at(kPoints)) << k;
  }
  EXPECT_EQ(data.max, lines[ClosingLine(3, kMax) - 1]);
  EXPECT_EQ(data.tw, lines[ClosingLine(3, kTw) - 1]);
  EXPECT_EQ(data.tri, lines[ClosingLine(3, kTri) - 1]);
}

// Takes one path through the three situations: a new file, an existing one that must be kept, and
// an existing one that may be replaced. The refusal is an outcome and not a failure, and the
// contents are read back after each step to show which write took effect.
TEST(WriteFileSafely, WritesOnlyWhereAllowedAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "out.tmz";
  ExpectWritten(WriteFileSafely(path, "first", ExistingFile::kKeep));
  EXPECT_EQ(ReadBytes(path), "first");
  EXPECT_EQ(WriteFileSafely(path, "second", ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kExists);
  EXPECT_EQ(ReadBytes(path), "first");

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ExpectWritten(WriteFileSafely(path, "third", ExistingFile::kReplace));
  EXPECT_EQ(ReadBytes(path), "third");
  // The mask 07777 leaves out the file type, which st_mode also holds, and keeps the permission
  // bits together with set-user-id, set-group-id and sticky.
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"out.tmz"}));
}

TEST(WriteFileSafely, AFailureChangesNothing) {
  static const struct {
    const char* name;
    const char* path;  // in the folder
    ExistingFile existing;
    const char* failure;  // empty: no failure, but the outcome kExists
  } cases[] = {
      {"a folder in the way, even when replacing", "folder", ExistingFile::kReplace,
       "не може да се запише"},
      {"a missing folder", "missing/out.tmz", ExistingFile::kKeep, "временен файл"},
      {"no file name", "folder/", ExistingFile::kReplace, "не е име на файл"},
      {"a dangling link is an existing file", "link", ExistingFile::kKeep, ""},
  };
  for (const auto& c : cases) {
    // A new folder for each case, since every case is checked against the same starting state: a
    // folder with one file in it and a link to nothing. After the refused write both listings and
    // the inner file must be the same as before.
    TempFolder folder;
    fs::create_directory(folder / "folder");
    WriteBytes(folder / "folder/inside", "kept");
    fs::create_symlink(folder / "nowhere", folder / "link");
    // Stays empty if WriteFileSafely fails, because the assignment is then never reached. It holds
    // the outcome in the one case where the writer reports an existing file instead of failing.
    std::optional<SafeWrite> written;
    const std::string failure =
        FailureOf([&] { written = WriteFileSafely(folder / c.path, "new", c.existing); })
            .value_or("");
    if (*c.failure == '\0') {
      EXPECT_EQ(failure, "") << c.name;
      EXPECT_TRUE(written && written->outcome == SafeWrite::Outcome::kExists) << c.name;
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
    }
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"folder", "link"})) << c.name;
    EXPECT_EQ(Names(folder / "folder"), (std::set<std::string>{"inside"})) << c.name;
    EXPECT_EQ(ReadBytes(folder / "folder/inside"), "kept") << c.name;
  }
}

TEST(SameFile, SeesThroughLinks) {
  TempFolder folder;
  WriteBytes(folder / "in.txt", "x");
  // The same contents as in.txt, so the test shows that files are compared by identity and not by
  // what they hold. A path that leads nowhere is simply not the same file; it must not count as a
  // failure.
  WriteBytes(folder / "other.txt", "x");
  fs::create_symlink(folder / "in.txt", folder / "soft");
  fs::create_hard_link(folder / "in.txt", folder / "hard");
  static const struct {
    const char* other;
    bool same;
  } cases[] = {
      {"in.txt", true},      {"./in.txt", true}, {"soft", true},
      {"hard", true},        {"other.txt", false}, {"missing", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameFile(folder / "in.txt", folder / c.other), c.same) << c.other;
  }
}

// Runs quiz-check as a teacher would.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
  return RunProgram(QUIZ_CHECK_PROGRAM, arguments, options);
}

// The status has three values: 0 for a quiz without problems, 1 for one with problems, 2 when the
// request itself could not be carried out. Problems found are a result and go to stdout; with
// status 2 stdout has to stay empty and the reason goes to stderr. An empty in_out matches
// whatever was printed, since an empty string is found in every text.
TEST(Program, ExitStatusAndWhereTheOutputGoes) {
  static const struct {
    std::vector<std::string> arguments;
    int status;
    std::string in_out;  // a part of stdout
    std::string in_err;  // a part of stderr; empty: stderr stays empty
  } cases[] = {
      {{"--separator", ".", Data("clean.tmz")}, 0, "\nПроблеми: няма\n", ""},
      {{"--separator", ".", Data("points-not-integer.tmz")}, 1,
       "\n" + Data("points-not-integer.tmz") + ":14: точките „десет“", ""},
      {{Data("count-not-integer.tmz")}, 1, "Заглавие: Без брой\n", ""},
      {{"--separator", ",", Data("max-comma.tmz")}, 0, "(десетичен знак „,“)", ""},
      {{"--separator=.", Data("max-comma.tmz")}, 1, Data("max-comma.tmz") + ":38: ", ""},
      {{"--", Data("clean.tmz")}, 0, "Въпроси: 3\n", ""},
      {{"--help"}, 0, "--convert ВХОД ИЗХОД", ""},
      {{"--version"}, 0, "quiz-check " QUIZ_VERSION "\n", ""},
      {{Data("missing.tmz")}, 2, "", Data("missing.tmz") + ": файлът не съществува (File not found)"},
      {{Data("")}, 2, "", "File access denied"},
      {{"/dev/null"}, 2, "", "/dev/null: не е обикновен файл, а устройство"},
      {{"--bogus"}, 2, "", "„--bogus“"},
      {{Data("clean.tmz"), Data("clean.tmz")}, 2, "", "само един файл"},
      {{"--convert", Data("clean.tmz")}, 2, "", "два файла"},
      {{"--force", Data("clean.tmz")}, 2, "", "--force"},
      {{"--separator"}, 2, "", "--separator"},
      {{"--separator", "..", Data("clean.tmz")}, 2, "", "„..“"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    const std::string name = testing::PrintToString(c.arguments);
    EXPECT_EQ(run.status, c.status) << name << Describe(run);
    EXPECT_NE(run.out.find(c.in_out), std::string::npos) << name << Describe(run);
    if (c.in_err.empty()) {
      EXPECT_EQ(run.err, "") << name << Describe(run);
    } else {
      EXPECT_NE(run.err.find(c.in_err), std::string::npos) << name << Describe(run);
    }
    if (c.status == 2) {
      EXPECT_EQ(run.out, "") << name << Describe(run);
    }
  }
}

// After the listing comes "Проблеми: N" and exactly the library's problems,
// each as FILE:LINE: message.
TEST(Program, PrintsTheProblemsAsFileLineMessage) {
  for (const char* name : {"clean.tmz", "letters.tmz", "ctrl-z.tmz", "lf-only.tmz", "utf8.tmz"}) {
    const std::string path = Data(name);
    const ProgramRun run = RunProgram({"--separator", ".", path});
    const std::vector<Problem> problems = CheckFile(path, '.').problems;
    std::string expected = "\nПроблеми: " + (problems.empty() ? std::string("няма")
                                                             : std::to_string(problems.size())) +
                           "\n";
    for (const Problem& problem : problems) {
      expected += path + ":" + std::to_string(problem.line) + ": " + problem.message + "\n";
    }
    // Protects the subtraction below: with shorter output the unsigned difference would wrap
    // around to a huge position and substr would throw.
    ASSERT_GE(run.out.size(), expected.size()) << name << Describe(run);
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected) << name << Describe(run);
    EXPECT_EQ(run.status, problems.empty() ? 0 : 1) << name << Describe(run);
  }
}

TEST(Program, ChecksMainTmzInTheCurrentFolderByDefault) {
  TempFolder folder;
  fs::copy_file(Data("clean.tmz"), folder / "main.tmz");
  const ProgramRun run = RunProgram({}, In(folder.Path()));
  EXPECT_EQ(run.status, 0) << Describe(run);
  // rfind with position 0 can match at the very start and nowhere else, so this checks that the
  // output begins with these lines.
  EXPECT_EQ(run.out.rfind("Файл: main.tmz\nЗаглавие: Проверка\nВъпроси: 3\n", 0), 0u)
      << Describe(run);

  TempFolder empty;
  const ProgramRun missing = RunProgram({}, In(empty.Path()));
  EXPECT_EQ(missing.status, 2) << Describe(missing);
  EXPECT_NE(missing.err.find("main.tmz: файлът не съществува (File not found)"), std::string::npos) << Describe(missing);
}

TEST(Program, ConvertsAndChecksTheResult) {
  TempFolder folder;
  fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
  const ProgramRun run = RunProgram({"--convert", "in.txt", "out.tmz"}, In(folder.Path()));
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out.rfind("Преобразуван: in.txt -> out.tmz (Windows-1251, CR LF)\n\nФайл: out.tmz\n",
                          0),
            0u)
      << Describe(run);
  EXPECT_NE(run.out.find("\nПроблеми: няма\n"), std::string::npos) << Describe(run);
  // The program's file is compared with the library's conversion of the same fixture, which the
  // tests above compare with iconv.
  EXPECT_EQ(ReadBytes(folder / "out.tmz"), ConvertToQuizFile(ReadBytes(Data("quiz-utf8.txt"))).bytes);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"}));
}

// In all these cases the status is 2, stdout is empty and in.txt stays as it was. The cases where
// OUT leads back to IN use --force on purpose: without it the program could refuse simply because
// the file exists, and the check for the same file would not be tested.
TEST(Program, ConvertRefusesAndThenWritesNothing) {
  static const struct {
    const char* name;
    std::string input;                 // fixture copied to in.txt
    std::vector<std::string> arguments;
    std::function<void(const TempFolder&)> prepare;
    int status;
    std::vector<std::string> in_err;
    std::set<std::string> names;       // the folder's files afterwards
    std::string out_bytes;             // what out.tmz holds afterwards, if it is there
  } cases[] = {
      {"existing OUT", "quiz-utf8.txt", {"--convert", "in.txt", "out.tmz"},
       [](const TempFolder& f) { WriteBytes(f / "out.tmz", "old"); }, 2,
       {"out.tmz: файлът вече съществува; добавете --force"}, {"in.txt", "out.tmz"}, "old"},
      {"OUT is IN", "quiz-utf8.txt", {"--convert", "in.txt", "./in.txt", "--force"}, {}, 2,
       {"./in.txt: това е входният файл"}, {"in.txt"}, ""},
      {"OUT links to IN", "quiz-utf8.txt", {"--convert", "in.txt", "out.tmz", "--force"},
       [](const TempFolder& f) { fs::create_symlink("in.txt", f / "out.tmz"); }, 2,
       {"това е входният файл"}, {"in.txt", "out.tmz"}, ""},
      {"OUT is a hard link of IN", "quiz-utf8.txt", {"--convert", "in.txt", "out.tmz", "--force"},
       [](const TempFolder& f) { fs::create_hard_link(f / "in.txt", f / "out.tmz"); }, 2,
       {"това е входният файл"}, {"in.txt", "out.tmz"}, ""},
      {"characters Windows-1251 lacks", "unencodable.txt", {"--convert", "in.txt", "out.tmz"}, {},
       2,
       {"in.txt:2:5: знакът „✓“ (U+2713) няма място", "in.txt:4:3: знакът „ѝ“ (U+045D)",
        "out.tmz не е записан"},
       {"in.txt"}, ""},
      {"not UTF-8", "already-cp1251.txt", {"--convert", "in.txt", "out.tmz"}, {}, 2,
       {"in.txt:1:1: байтът 0xD2"}, {"in.txt"}, ""},
      {"OUT's folder is missing", "quiz-utf8.txt", {"--convert", "in.txt", "no/out.tmz"}, {}, 2,
       {"no/out.tmz: не може да се създаде временен файл"}, {"in.txt"}, ""},
      {"IN is missing", "quiz-utf8.txt", {"--convert", "nothing.txt", "out.tmz"}, {}, 2,
       {"nothing.txt: файлът не съществува (File not found)"}, {"in.txt"}, ""},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    fs::copy_file(Data(c.input), folder / "in.txt");
    const std::string original = ReadBytes(folder / "in.txt");
    // Runs after in.txt is in place, since the hard link needs an existing file. Cases that need
    // no preparation leave the function empty, and calling an empty std::function would throw.
    if (c.prepare) c.prepare(folder);
    const ProgramRun run = RunProgram(c.arguments, In(folder.Path()));
    EXPECT_EQ(run.status, c.status) << c.name << Describe(run);
    EXPECT_EQ(run.out, "") << c.name << Describe(run);
    for (const std::string& part : c.in_err) {
      EXPECT_NE(run.err.find(part), std::string::npos) << c.name << ": " << part << Describe(run);
    }
    EXPECT_EQ(Names(folder.Path()), c.names) << c.name << Describe(run);
    // This matters most for the links: writing to out.tmz there would have overwritten the
    // teacher's own text.
    EXPECT_EQ(ReadBytes(folder / "in.txt"), original) << c.name;
    if (!c.out_bytes.empty()) {
      EXPECT_EQ(ReadBytes(folder / "out.tmz"), c.out_bytes) << c.name;
    }
  }
}

TEST(Program, ConvertReplacesOnlyWithForce) {
  TempFolder folder;
  fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
  WriteBytes(folder / "out.tmz", "old");
  const ProgramRun run = RunProgram({"--convert", "--force", "in.txt", "out.tmz"}, In(folder.Path()));
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(ReadBytes(folder / "out.tmz"), ConvertToQuizFile(ReadBytes(Data("quiz-utf8.txt"))).bytes);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"}));

  // The file is replaced by way of a hidden name that must fit too.
  for (const std::size_t length : {248u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".tmz";
    WriteBytes(folder / name, "old");
    const ProgramRun long_run =
        RunProgram({"--convert", "--force", "in.txt", name}, In(folder.Path()));
    EXPECT_EQ(long_run.status, 0) << length << Describe(long_run);
    EXPECT_NE(ReadBytes(folder / name), "old") << length;
    // Removes the long name again, so that the listing after the loop shows just the two usual
    // files unless a temporary one was left.
    fs::remove(folder / name);
  }
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"}));
}

// The disk fills up halfway through the quiz: the limit on file size makes
// the write fail after 64 KiB of a longer file.
TEST(Program, AWriteThatFailsMidwayLeavesNoFileBehind) {
  TempFolder folder;
  std::string big;
  while (big.size() < 256 * 1024) big += "Ред с текст на кирилица, за да е дълъг файлът.\n";
  WriteBytes(folder / "in.txt", big);
  RunOptions options = In(folder.Path());
  options.file_size_limit = 64 * 1024;
  const ProgramRun run = RunProgram({"--convert", "in.txt", "out.tmz"}, options);
  // Status 2 and not -1: the program has to see the failed write, clean up and end by itself.
  // Exceeding a file size limit also raises SIGXFSZ, which by default kills the process, and that
  // must not happen here.
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_NE(run.err.find("out.tmz: временният файл не може да се запише"), std::string::npos)
      << Describe(run);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt"})) << Describe(run);
}

// The type bits of what `path` itself is (a link is not followed).
mode_t KindAt(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Special files read as the program reads them: refused at once, whether
// named directly or through a link. A FIFO nobody writes to or /dev/zero
// would hang the run, so each run has an alarm.
TEST(Program, ReadsOnlyRegularFiles) {
  TempFolder folder;
  fs::copy_file(Data("clean.tmz"), folder / "quiz.tmz");
  fs::copy_file(Data("quiz-utf8.txt"), folder / "quiz.txt");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  fs::create_directory(folder / "folder");
  fs::create_symlink(folder / "fifo", folder / "to-fifo");
  fs::create_symlink("/dev/zero", folder / "to-zero");
  fs::create_symlink(folder / "quiz.tmz", folder / "to-quiz");
  fs::create_symlink(folder / "quiz.txt", folder / "to-text");
  static const struct {
    std::vector<std::string> arguments;
    int status;
    std::string in_err;  // empty: nothing on stderr
  } cases[] = {
      {{"fifo"}, 2, "fifo: не е обикновен файл, а канал (FIFO)"},
      {{"/dev/zero"}, 2, "/dev/zero: не е обикновен файл, а устройство"},
      {{"folder"}, 2, "folder: не е обикновен файл, а папка"},
      {{"to-fifo"}, 2, "to-fifo: не е обикновен файл, а канал (FIFO)"},
      {{"to-zero"}, 2, "to-zero: не е обикновен файл, а устройство"},
      {{"--separator", ".", "to-quiz"}, 0, ""},
      {{"--convert", "fifo", "out.tmz"}, 2, "fifo: не е обикновен файл, а канал (FIFO)"},
      {{"--convert", "/dev/zero", "out.tmz"}, 2, "/dev/zero: не е обикновен файл, а устройство"},
      {{"--convert", "/dev/urandom", "out.tmz"}, 2, "/dev/urandom: не е обикновен файл"},
      {{"--convert", "to-zero", "out.tmz"}, 2, "to-zero: не е обикновен файл, а устройство"},
      {{"--separator", ".", "--convert", "to-text", "out.tmz"}, 0, ""},
      // A failed read is told in words, with the program's own message.
      {{"--to-gift", "missing.tmz", "out.tmz"}, 2, "missing.tmz: файлът не съществува (File not found)"},
      {{std::string(300, 'n')}, 2, ": името е твърде дълго (Invalid filename)"},
      {{"--from-aiken", "quiz.tmz/x", "out.tmz"}, 2, "x: част от пътя не е папка (Invalid filename)"},
  };
  for (const auto& c : cases) {
    // Clears what an earlier successful conversion left, or a later row could be refused because
    // OUT exists and not for the reason it tests. Removing a file that is not there is no error.
    fs::remove(folder / "out.tmz");
    RunOptions options;
    options.folder = folder.Path();
    // The signal ends a run that blocks, and the status is then -1, so a hang appears as an
    // ordinary failed case instead of stopping the whole test program.
    options.alarm_seconds = 20;
    const ProgramRun run = RunProgram(c.arguments, options);
    const std::string name = testing::PrintToString(c.arguments);
    EXPECT_EQ(run.status, c.status) << name << " (-1: it hung)" << Describe(run);
    if (c.in_err.empty()) {
      EXPECT_EQ(run.err, "") << name << Describe(run);
    } else {
      EXPECT_NE(run.err.find(c.in_err), std::string::npos) << name << Describe(run);
    }
  }
}

// OUT must be a regular file or not exist: a device, a FIFO, a folder or a
// link to one of them is refused, even with --force, and stays as it was.
TEST(Program, ConvertReplacesNothingButARegularFile) {
  const bool root = ::geteuid() == 0;
  static const struct {
    const char* name;
    std::string out;
    std::function<void(const TempFolder&)> prepare;
    std::string in_err;
    bool needs_root;  // to make a device node
  } cases[] = {
      {"a FIFO", "out.tmz", [](const TempFolder& f) { ::mkfifo((f / "out.tmz").c_str(), 0644); },
       "out.tmz: не може да се запише: „out.tmz“ е канал (FIFO), а не обикновен файл", false},
      {"a device node", "out.tmz",
       [](const TempFolder& f) { ::mknod((f / "out.tmz").c_str(), S_IFCHR | 0644, makedev(1, 3)); },
       "„out.tmz“ е устройство, а не обикновен файл, и не се заменя", true},
      {"a folder", "out.tmz", [](const TempFolder& f) { fs::create_directory(f / "out.tmz"); },
       "out.tmz: не може да се запише: „out.tmz“ е папка, а не обикновен файл", false},
      {"a link to /dev/null", "out.tmz",
       [](const TempFolder& f) { fs::create_symlink("/dev/null", f / "out.tmz"); },
       "„/dev/null“ е устройство, а не обикновен файл", false},
      {"a link to nothing", "out.tmz",
       [](const TempFolder& f) { fs::create_symlink("nowhere", f / "out.tmz"); },
       "out.tmz: е символна връзка към файл, който не съществува", false},
      {"a name ending in /", "out.tmz/", {},
       "out.tmz/: не е име на файл: завършва с „/“, значи е име на папка", false},
  };
  for (const auto& c : cases) {
    // Skips just the row that needs mknod; the others run for an ordinary user as well.
    if (c.needs_root && !root) continue;
    TempFolder folder;
    fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
    if (c.prepare) c.prepare(folder);
    // Taken before the run and compared after it, so a FIFO, folder or link must still be of the
    // same kind. It is 0 for the name ending in a slash, where out.tmz does not exist and must not
    // appear afterwards.
    const mode_t kind = KindAt(folder / "out.tmz");
    const ProgramRun run = RunProgram({"--convert", "in.txt", c.out, "--force"}, In(folder.Path()));
    EXPECT_EQ(run.status, 2) << c.name << Describe(run);
    EXPECT_NE(run.err.find(c.in_err), std::string::npos) << c.name << Describe(run);
    EXPECT_EQ(KindAt(folder / "out.tmz"), kind) << c.name;
    std::set<std::string> names = {"in.txt"};
    if (kind != 0) names.insert("out.tmz");
    EXPECT_EQ(Names(folder.Path()), names) << c.name << Describe(run);
  }
}

// --force replaces the file's contents only: its owner, group and permission
// bits stay, its set-user-id, set-group-id and sticky bits go. Changing the
// owner needs root; as root, the file is given to "nobody" first.
TEST(Program, ForceKeepsOwnerGroupAndPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempFolder folder;
  fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
  WriteBytes(folder / "out.tmz", "old");
  // The owner is changed before the mode because Linux clears the set-user-id and set-group-id
  // bits of an executable file when its owner changes. In the other order 06754 would already be
  // 0754 before the program starts, and the test would prove nothing.
  ASSERT_EQ(::chown((folder / "out.tmz").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod((folder / "out.tmz").c_str(), 06754), 0);
  const ProgramRun run = RunProgram({"--convert", "in.txt", "out.tmz", "--force"}, In(folder.Path()));
  EXPECT_EQ(run.status, 0) << Describe(run);
  struct stat info;
  ASSERT_EQ(::stat((folder / "out.tmz").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  // Of 06754 the leading 6, set-user-id and set-group-id, must be gone, while the permission bits
  // 754 stay.
  EXPECT_EQ(info.st_mode & 07777, 0754u);
  EXPECT_EQ(ReadBytes(folder / "out.tmz"), ConvertToQuizFile(ReadBytes(Data("quiz-utf8.txt"))).bytes);
}

// A user who may not give a file to its owner is refused, and the file stays.
TEST(Program, ForceRefusesToTakeAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as nobody";
  // The folder and the file are both opened up to everyone, so neither creating a file nor writing
  // to out.tmz is forbidden to the user "nobody". The refusal must then come from the file's
  // owner, which a replacement made by this user could not keep.
  TempFolder folder;
  ::chmod(folder.Path().c_str(), 0777);  // nobody may write in it
  WriteBytes(folder / "in.txt", ReadBytes(Data("quiz-utf8.txt")));
  WriteBytes(folder / "out.tmz", "root's");
  ::chmod((folder / "out.tmz").c_str(), 0666);
  RunOptions options;
  options.folder = folder.Path();
  options.as_nobody = true;
  const ProgramRun run = RunProgram({"--convert", "in.txt", "out.tmz", "--force"}, options);
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_NE(run.err.find("out.tmz: файлът е на друг потребител или група"), std::string::npos)
      << Describe(run);
  EXPECT_EQ(ReadBytes(folder / "out.tmz"), "root's");
  struct stat info;
  ASSERT_EQ(::stat((folder / "out.tmz").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"}));
}

// A link OUT stays a link: the file it points to (through every link) gets
// the new contents.
TEST(Program, ForceWritesThroughALink) {
  TempFolder folder;
  fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
  fs::create_directory(folder / "weeks");
  WriteBytes(folder / "weeks/week1.tmz", "old");
  // Both links are relative and form a chain, main.tmz to current.tmz to weeks/week1.tmz. A
  // relative target counts from the folder the link is in, and the file at the end is in another
  // folder than the name given to the program.
  fs::create_symlink("weeks/week1.tmz", folder / "current.tmz");
  fs::create_symlink("current.tmz", folder / "main.tmz");
  const ProgramRun run = RunProgram({"--convert", "in.txt", "main.tmz", "--force"}, In(folder.Path()));
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(fs::read_symlink(folder / "main.tmz"), "current.tmz");
  EXPECT_EQ(fs::read_symlink(folder / "current.tmz"), "weeks/week1.tmz");
  EXPECT_EQ(ReadBytes(folder / "weeks/week1.tmz"),
            ConvertToQuizFile(ReadBytes(Data("quiz-utf8.txt"))).bytes);
  // Both folders are listed, because a temporary file could be left next to the link as well as
  // next to the file it leads to.
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"current.tmz", "in.txt", "main.tmz",
                                                          "weeks"}));
  EXPECT_EQ(Names(folder / "weeks"), (std::set<std::string>{"week1.tmz"}));
}

// Killed with the new file complete but not yet named (strace delivers
// SIGKILL as the program enters the system call): nothing is left, and a
// file being replaced is as it was.
TEST(Program, AKilledConversionLeavesNothingBehind) {
  // strace is used to stop the program at an exact system call. Where it is missing the test is
  // skipped, not failed.
  if (::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  static const struct {
    const char* name;
    const char* call;  // the system call at which the program is killed
    bool replace;
  } cases[] = {
      {"before the data reaches the disk", "fsync", false},
      {"before the file gets its name", "linkat", false},
      {"before the file replaces the old one", "fsync", true},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
    if (c.replace) WriteBytes(folder / "out.tmz", "old");
    RunOptions options;
    options.folder = folder.Path();
    // -f also follows child processes, and -o /dev/null keeps strace's own log out of the captured
    // stderr. The injected SIGKILL cannot be caught, so the program has no chance to clean up:
    // what is left in the folder is what it had made visible by then.
    options.prefix = {"strace", "-f", "-o", "/dev/null", "-e",
                      std::string("inject=") + c.call + ":signal=KILL"};
    std::vector<std::string> arguments = {"--convert", "in.txt", "out.tmz"};
    if (c.replace) arguments.push_back("--force");
    const ProgramRun run = RunProgram(arguments, options);
    EXPECT_EQ(run.status, -1) << c.name << " (-1: killed)" << Describe(run);
    if (c.replace) {
      EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"})) << c.name;
      EXPECT_EQ(ReadBytes(folder / "out.tmz"), "old") << c.name;
    } else {
      EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt"})) << c.name;
    }
  }
}

// Where the file system has no unnamed files, the new file has a hidden name
// while it is written; SIGINT, SIGTERM and SIGHUP then remove it. strace
// makes the O_TMPFILE open fail as such a file system does (it is found by
// its place among the program's opens in a first run) and sends the signal
// as the program flushes the new file.
TEST(Program, WithoutUnnamedFilesAnEndingSignalLeavesNothing) {
  if (::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  TempFolder folder;
  fs::copy_file(Data("quiz-utf8.txt"), folder / "in.txt");
  const std::vector<std::string> arguments = {"--convert", "in.txt", "out.tmz"};
  RunOptions options = In(folder.Path());
  // This first run changes nothing in how the program works; it just logs the openat calls to a
  // file. It has to succeed, since the position found in the log is reused in the later runs,
  // which have the same arguments and the same folder.
  options.prefix = {"strace", "-f", "-o", folder / "opens", "-e", "trace=openat"};
  ASSERT_EQ(RunProgram(arguments, options).status, 0);
  // Both files are removed before the runs that matter: out.tmz because the program would refuse
  // an existing OUT without --force, and the log because the listings below allow no further
  // names. The log is read into memory first.
  fs::remove(folder / "out.tmz");
  std::istringstream opens(ReadBytes(folder / "opens"));
  fs::remove(folder / "opens");
  int tmpfile_open = 0;
  int count = 0;
  for (std::string line; std::getline(opens, line);) {
    if (line.find("openat(") == std::string::npos) continue;
    // Counts from 1, as the "when=" of strace does. Lines without an openat call, such as those
    // about signals or the exit, must not be counted, or the wrong open would be made to fail.
    ++count;
    if (line.find("O_TMPFILE") != std::string::npos) tmpfile_open = count;
  }
  ASSERT_GT(tmpfile_open, 0) << "no O_TMPFILE open seen";
  for (const char* signal_name : {"INT", "TERM", "HUP"}) {
    // Two injections work together: the open with O_TMPFILE fails with EOPNOTSUPP, which pushes
    // the program to a file with a name, and the first fsync delivers the signal while that file
    // exists. Unlike SIGKILL these signals can be handled, so the program can remove the file and
    // still end by the signal, which gives status -1.
    options.prefix = {"strace", "-f", "-o", "/dev/null",
                      "-e", "inject=openat:error=EOPNOTSUPP:when=" + std::to_string(tmpfile_open),
                      "-e", std::string("inject=fsync:signal=") + signal_name + ":when=1"};
    const ProgramRun run = RunProgram(arguments, options);
    EXPECT_EQ(run.status, -1) << signal_name << Describe(run);
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt"})) << signal_name;
  }
  // And without a signal the hidden file becomes OUT.
  options.prefix = {"strace", "-f", "-o", "/dev/null", "-e",
                    "inject=openat:error=EOPNOTSUPP:when=" + std::to_string(tmpfile_open)};
  const ProgramRun run = RunProgram(arguments, options);
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"in.txt", "out.tmz"}));
  EXPECT_EQ(ReadBytes(folder / "out.tmz"), ConvertToQuizFile(ReadBytes(Data("quiz-utf8.txt"))).bytes);
}

// A full disk, said in words: a small file system of its own, mounted as
// root.
TEST(Program, AFullDiskIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  TempFolder folder;
  // ASCII text converts byte for byte, so the result needs 256 KiB on a file system of 64 KiB. The
  // input lies outside the small file system, where it has room.
  WriteBytes(folder / "in.txt", std::string(256 * 1024, 'x'));
  fs::create_directory(folder / "small");
  // The slash binds tighter than the plus signs, so folder / "small" is made into a path first and
  // then joined with the rest of the command.
  if (::system(("mount -t tmpfs -o size=64k tmpfs '" + folder / "small" + "' 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  const ProgramRun run = RunProgram({"--convert", "in.txt", "small/out.tmz"}, In(folder.Path()));
  // The checks after the mount use EXPECT and not ASSERT, so a failed one still lets the test go
  // on to the umount at its end. An ASSERT would leave the function with the file system still
  // mounted.
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_NE(run.err.find("small/out.tmz: временният файл не може да се запише: на диска няма "
                         "свободно място"),
            std::string::npos)
      << Describe(run);
  EXPECT_EQ(Names(folder / "small"), std::set<std::string>{});
  ::system(("umount '" + folder / "small" + "'").c_str());
}

// Every problem is one line, whatever the file holds: control characters
// are shown escaped and quotes are cut; at most 100 problems, then how many
// more.
TEST(Program, PrintsOneProblemALineAndAtMost100) {
  TempFolder folder;
  std::string utf16;
  for (char c : ReadBytes(Data("clean.tmz"))) utf16 += std::string(1, c) + '\0';
  // Holds a tab, a control character, a lone LF and an escape sequence for terminal colours, then
  // 100000 letters. A lone LF does not end a line in a quiz file, so all of this is one line
  // there, yet it must not break the program's output into several.
  const std::string hostile = "\t\x01\n\x1B[31m" + std::string(100000, 'x');
  static const struct {
    const char* name;
    std::string bytes;
    std::int64_t count;  // problems in all; 0: not checked
    std::string in_out;
  } cases[] = {
      {"UTF-16", "\xFF\xFE" + utf16, 0, "UTF-16"},
      {"control characters and a long line 5", "#\r\n#\r\nT\r\n#\r\n" + hostile + "\r\n", 0,
       "не е цяло число"},
      {"a long title and max", "#\r\n#\r\n" + hostile + "\r\n#\r\n0\r\n#\r\n#\r\n" + hostile +
                                   "\r\n#\r\n40\r\n#\r\n70\r\n",
       0, "максимумът"},
      {"250 wrong letters", SmallLetters(250), 250, "Проблеми: 250\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(folder / "quiz.tmz", c.bytes);
    const ProgramRun run = RunProgram({"--separator", ".", "quiz.tmz"}, In(folder.Path()));
    EXPECT_EQ(run.status, 1) << c.name << Describe(run);
    EXPECT_NE(run.out.find(c.in_out), std::string::npos) << c.name;
    // Finds the heading together with the line break before it; the + 1 below then starts at the
    // heading itself, which the first getline takes away, and what remains should be problem lines
    // only.
    const std::size_t at = run.out.find("\nПроблеми: ");
    ASSERT_NE(at, std::string::npos) << c.name;
    std::istringstream problems(run.out.substr(at + 1));
    std::string line;
    std::getline(problems, line);  // "Проблеми: N"
    int lines = 0;
    while (std::getline(problems, line)) {
      ++lines;
      EXPECT_EQ(line.rfind("quiz.tmz:", 0), 0u) << c.name << ": " << line.substr(0, 200);
      // The bound is far below the 100000 characters of the hostile text, so a message that quoted
      // the line uncut would fail. The failure text itself is cut to 200 bytes to keep the log
      // readable.
      EXPECT_LT(line.size(), 1000u) << c.name << ": " << line.substr(0, 200);
      for (char byte : line) {
        // Without the cast, the bytes of Cyrillic letters would be negative where char is signed
        // and would count as below 0x20, so ordinary text would be taken for control characters.
        EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            << c.name << ": a control character in " << line.substr(0, 200);
      }
    }
    // The whole listing, too, has no raw control character but line ends.
    for (char byte : run.out) {
      if (byte != '\n') {
        // ASSERT stops at the first bad byte, as output full of them would otherwise give one
        // failure for each.
        ASSERT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << c.name;
      }
    }
    if (c.count > 0) {
      // 100 problems and one closing line make 101, and that line names the remaining 250 - 100 =
      // 150. It starts with the file name as well, so it passes the check on the start of each
      // line above.
      EXPECT_EQ(lines, 101) << c.name;
      EXPECT_NE(run.out.find("\nquiz.tmz: и още 150 проблема след тези\n"), std::string::npos)
          << c.name;
    }
  }
}

}  // namespace
}  // namespace quiz
