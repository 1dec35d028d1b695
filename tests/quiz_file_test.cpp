// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz file's writer against its reader: what QuizFileBytes writes,
// LoadQuizFile reads back as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/QuizData.h"
#include "core/QuizFileWriter.h"
#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/TextFile.h"
#include "tests/support/FailureOf.h"

namespace quiz {
namespace {

// Checks that writing a quiz to bytes and loading it again gives the same texts, and that the
// writer refuses texts it could not bring back. The cases are plain UTF-8 structs, which DataOf
// turns into the program's data; QuizFileBytes then writes them and Load reads the bytes from
// memory. Another test does the trip from the other end, from the example file on disk to data and
// back to its bytes.
struct Question {
  std::string text, a, b, c, d, letter, points;  // UTF-8
};

struct Quiz {
  // Empty when no title has been read, which is a different state from an empty title, though both
  // load back as an empty string.
  std::optional<std::string> title;  // UTF-8
  std::vector<Question> questions;
  std::string max, tw, tri;
};

// The text must be encodable in Windows-1251, since the result is dereferenced without a check.
std::string Cp1251(const std::string& utf8) { return *EncodeCp1251Text(utf8); }

// The lists take Windows-1251 bytes, while the title and the three values at the end are handed
// over in UTF-8 as they are.
TQuizData DataOf(const Quiz& quiz) {
  TQuizData data;
  data.Title = quiz.title;
  for (const Question& q : quiz.questions) {
    data.Questions.Append(Cp1251(q.text));
    data.AnswersA.Append(Cp1251(q.a));
    data.AnswersB.Append(Cp1251(q.b));
    data.AnswersC.Append(Cp1251(q.c));
    data.AnswersD.Append(Cp1251(q.d));
    data.Correct.Append(Cp1251(q.letter));
    data.Points.Append(Cp1251(q.points));
  }
  data.max = quiz.max;
  data.tw = quiz.tw;
  data.tri = quiz.tri;
  return data;
}

TQuizData Load(const std::string& bytes) {
  TQuizData data;
  MemorySource reader(bytes);
  LoadQuizFile(data, reader, {});
  return data;
}

// Every question gets its own texts, so a swapped or shifted entry shows up. For k = 5 the number
// is 6, the letter is B (5 % 4 = 1) and the points are 6. With 250 questions the points add up to
// 250 * 251 / 2 = 31375, the maximum given in the case below.
std::vector<Question> Many(int count) {
  std::vector<Question> questions;
  for (int k = 0; k < count; ++k) {
    const std::string n = std::to_string(k + 1);
    questions.push_back({"Въпрос " + n + "?", "а" + n, "б" + n, "в" + n, "г" + n,
                         std::string(1, static_cast<char>('A' + k % 4)), n});
  }
  return questions;
}

TEST(QuizFileBytes, LoadsBackAsWritten) {
  // Exactly the longest entry accepted; the refusal test goes one byte over it.
  const std::string long_entry(kMaxEntryLength, 'x');
  static const struct {
    const char* name;
    Quiz quiz;
  } cases[] = {
      {"Cyrillic and the signs of Windows-1251",
       {"Обща култура – „тест“ №1 €",
        {{"Коя е столицата на България?", "София", "Пловдив", "Варна", "Бургас", "A", "10"}},
        "10",
        "50",
        "90"}},
      {"empty texts", {"", {{"", "", "", "", "", "", ""}}, "", "", ""}},
      {"no title read yet", {std::nullopt, {{"q", "a", "b", "c", "d", "B", "1"}}, "1", "50", "90"}},
      {"no question", {"Празен", {}, "0", "50", "90"}},
      {"many questions", {"Много", Many(250), "31375", "40", "85"}},
      {"long lines",
       {std::string(10000, 'T'),
        {{long_entry, long_entry, long_entry, long_entry, long_entry, "D", long_entry}},
        std::string(5000, '9'),
        "50",
        "90"}},
      {"values as the file has them", {"T", {{"q", " a ", "b\t", "c", "d", "a", " 7"}}, "1,5", "x", "-3"}},
      {"an LF inside a line, and at its start",
       {"a\nb", {{"\nq", "a\n", "b\nc", "\n", "d", "A", "1"}}, "1", "50", "\n90"}},
  };
  for (const auto& c : cases) {
    const TQuizData data = DataOf(c.quiz);
    const std::string bytes = QuizFileBytes(data);
    const TQuizData back = Load(bytes);
    EXPECT_EQ(back.Title, c.quiz.title.value_or("")) << c.name;
    const std::int64_t count = static_cast<std::int64_t>(c.quiz.questions.size());
    // An ASSERT, as the loop below indexes the loaded lists by the expected count.
    ASSERT_EQ(back.Questions.Count(), count) << c.name;
    for (std::int64_t k = 0; k < count; ++k) {
      const Question& q = c.quiz.questions[static_cast<std::size_t>(k)];
      // At gives the text in UTF-8, so it compares directly with the case, although Append took
      // Windows-1251.
      EXPECT_EQ(back.Questions.At(k), q.text) << c.name << " " << k;
      EXPECT_EQ(back.AnswersA.At(k), q.a) << c.name << " " << k;
      EXPECT_EQ(back.AnswersB.At(k), q.b) << c.name << " " << k;
      EXPECT_EQ(back.AnswersC.At(k), q.c) << c.name << " " << k;
      EXPECT_EQ(back.AnswersD.At(k), q.d) << c.name << " " << k;
      EXPECT_EQ(back.Correct.At(k), q.letter) << c.name << " " << k;
      EXPECT_EQ(back.Points.At(k), q.points) << c.name << " " << k;
    }
    EXPECT_EQ(back.max, c.quiz.max) << c.name;
    EXPECT_EQ(back.tw, c.quiz.tw) << c.name;
    EXPECT_EQ(back.tri, c.quiz.tri) << c.name;
    // Every line ends in CR LF, and there are exactly the lines the layout has.
    std::int64_t line_ends = 0;
    // Counts by CR, so an LF inside a text is not taken for a line end. A CR as the very last byte
    // would give a one-byte substr and fail too.
    for (std::size_t at = bytes.find('\r'); at != std::string::npos; at = bytes.find('\r', at + 1)) {
      EXPECT_EQ(bytes.substr(at, 2), "\r\n") << c.name;
      ++line_ends;
    }
    EXPECT_EQ(line_ends, LinesNeeded(count)) << c.name;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << c.name;
    // Comparing bytes also covers what the fields don't show: a missing title and an empty one
    // must be written alike.
    EXPECT_EQ(QuizFileBytes(back), bytes) << c.name << ": written again, the same bytes";
  }
}

std::string FileBytes(const std::string& path) {
  const std::unique_ptr<ByteSource> source = OpenFileSource(path);
  std::string bytes;
  // Read returning 0 ends the loop, and appending by count keeps any zero bytes.
  char buffer[4096];
  while (const std::size_t count = source->Read(buffer, sizeof buffer)) bytes.append(buffer, count);
  return bytes;
}

// The example quiz has the labels the writer puts on the lines the program
// never reads: its load, written again, is the file itself.
TEST(QuizFileBytes, WritesTheExampleAsItIs) {
  TQuizData data;
  LoadQuizFile(data, {}, QUIZ_EXAMPLE);
  // Keeps the comparison from passing on an example with too few questions to show how entries
  // repeat.
  ASSERT_GT(data.Questions.Count(), 1);
  EXPECT_EQ(QuizFileBytes(data), FileBytes(QUIZ_EXAMPLE));
}

// Each message names the line at fault: 3 is the title, and the first question's text is on 7, its
// answer B on 9 and its answer D on 11. The character outside Windows-1251 sits in the title
// because DataOf passes that on unencoded, so it reaches the writer; in a question it would
// already fail in Cp1251.
TEST(QuizFileBytes, RefusesTextsThatWouldNotComeBack) {
  static const struct {
    const char* name;
    Quiz quiz;
    const char* failure;
  } cases[] = {
      {"a line end in a question", {"T", {{"a\r\nb", "a", "b", "c", "d", "A", "1"}}, "1", "50", "90"},
       "Quiz file line 7 cannot hold a CR or Ctrl-Z"},
      {"a lone CR in an answer", {"T", {{"q", "a", "b\rc", "c", "d", "A", "1"}}, "1", "50", "90"},
       "Quiz file line 9 cannot hold a CR or Ctrl-Z"},
      {"Ctrl-Z in the title", {"a\x1A", {}, "0", "50", "90"},
       "Quiz file line 3 cannot hold a CR or Ctrl-Z"},
      {"a character outside Windows-1251", {"✓", {}, "0", "50", "90"},
       "Quiz file line 3 cannot hold a character outside Windows-1251"},
      {"an entry over the length the program reads",
       {"T", {{"q", "a", "b", "c", std::string(kMaxEntryLength + 1, 'd'), "A", "1"}}, "1", "50", "90"},
       "Quiz file line 11 is longer than 4095 bytes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { QuizFileBytes(DataOf(c.quiz)); }), c.failure) << c.name;
  }
}

}  // namespace
}  // namespace quiz
