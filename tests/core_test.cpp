// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz rules: loading the quiz file, answering, and grading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Failure.h"
#include "core/Grade.h"
#include "core/QuizData.h"
#include "core/QuizFolder.h"
#include "core/QuizProgress.h"
#include "runtime/TextFile.h"
#include "tests/support/FailureOf.h"
#include "tests/support/TempFolder.h"

namespace quiz {
namespace {

using Texts = std::vector<std::string>;

// Copies each entry into a vector, so it suits lists with a small Count() only. Tests whose file
// states a count like 2147483647 use At() or RawAt() on chosen entries instead.
Texts Entries(const TextList& list) {
  Texts texts;
  for (std::int64_t k = 0; k < list.Count(); ++k) texts.push_back(list.At(k));
  return texts;
}

// Lines joined with CR LF, as a quiz file has them.
std::string CrLf(const Texts& lines) {
  // The last line gets its CR LF too, so byte strings from several calls can be joined with + and
  // still hold whole lines.
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The head of a quiz file: two skipped lines, the title, a skipped line, N.
Texts Head(const std::string& count) { return {"skip", "skip", "Title", "skip", count}; }

// Ten lines, with the answers made from the text: Question("Q0", "A", "1") gives #, Q0, Q0A, Q0B,
// Q0C, Q0D, A, #, 1, #. The tests rely on these positions and texts; the "#" before the points,
// for one, is element 7.
Texts Question(const std::string& text, const std::string& letter, const std::string& points) {
  return {"#", text, text + "A", text + "B", text + "C", text + "D", letter, "#", points, "#"};
}

// Seven lines: max at element 2, tw at 4 and tri at 6. In a file that ends with them, max is
// therefore found at size() - 5.
Texts Closing() { return {"#", "#", "100", "#", "40", "#", "70"}; }

// Joins two runs of lines and leaves both operands as they were, since `a` is a copy. Texts is
// only an alias of a standard vector, so the operator is found because its callers sit in this
// same namespace.
Texts operator+(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a load left behind: the failure (or none) and every field.
struct Loaded {
  // std::nullopt when the load ran to its end.
  std::optional<std::string> failure;
  // Kept after a failure as well, so a test can see how far the load got.
  TQuizData data;
  // Set by the loader's callback; it stays false when the load fails before the title.
  bool title_reported = false;
};

// Loads through a source that hands out at most 7 bytes per read, so lines, CR LF pairs and
// multi-byte characters get split between reads. With `error_after`, the source fails at the first
// read that starts at or beyond that byte, so a limit that is no multiple of 7 takes effect only
// at the next chunk's end.
Loaded Load(const std::string& bytes, std::optional<int> error_after = {}) {
  Loaded loaded;
  MemorySource reader(bytes, 7, error_after);
  // The failure is caught here and kept as a value, so `loaded` is returned with whatever was
  // stored before it.
  loaded.failure = FailureOf([&] {
    LoadQuizFile(loaded.data, reader, [&] { loaded.title_reported = true; });
  });
  return loaded;
}

// The same from the bytes in memory, shared with the loaded data.
Loaded LoadShared(const std::string& bytes) {
  // The local pointer ends with this function, so entries that refer to the bytes stay readable
  // only through the data's own share of them.
  Loaded loaded;
  const auto shared = std::make_shared<const std::string>(bytes);
  loaded.failure = FailureOf([&] {
    LoadQuizFile(loaded.data, shared, [&] { loaded.title_reported = true; });
  });
  return loaded;
}

// The plain case, read from a real file by its path. The closing values are compared as texts,
// like the points: max is "35", which here is also the sum 5 + 10 + 20.
TEST(LoadQuizFile, ReadsAWellFormedFile) {
  TQuizData data;
  bool title_reported = false;
  LoadQuizFile(data, [&] { title_reported = true; }, QUIZ_TEST_DATA "/three.tmz");
  EXPECT_TRUE(title_reported);
  EXPECT_EQ(data.Title, "Три въпроса");
  EXPECT_EQ(Entries(data.Questions),
            (Texts{"Колко е 2 + 2?", "Коя е столицата на България?", "Кой цвят е небето?"}));
  EXPECT_EQ(Entries(data.AnswersA), (Texts{"3", "София", "Зелено"}));
  EXPECT_EQ(Entries(data.AnswersD), (Texts{"22", "Русе", "Жълто"}));
  EXPECT_EQ(Entries(data.Correct), (Texts{"B", "A", "C"}));
  EXPECT_EQ(Entries(data.Points), (Texts{"5", "10", "20"}));
  EXPECT_EQ(data.max, "35");
  EXPECT_EQ(data.tw, "40");
  EXPECT_EQ(data.tri, "70");
}

TEST(LoadQuizFile, EdgeCasesOfTheFile) {
  // Question 1 has a small letter and points that are no number. Both must come back as they
  // stand: loading does not judge them, only answering does.
  const std::string two = CrLf(Head("2") + Question("Q0", "A", "1") + Question("Q1", "b", "x") +
                               Closing());
  std::string bare_cr = two;
  // Each pass removes the LF of the first CR LF left, so the loop ends when every line end is a
  // lone CR.
  for (std::size_t at; (at = bare_cr.find("\r\n")) != std::string::npos;) bare_cr.erase(at + 1, 1);
  std::string lf_only = two;
  for (char& c : lf_only) {
    if (c == '\r') c = '\n';
  }
  // Turning CR into LF left two LFs per line end; this merges each pair into one. It would swallow
  // empty lines too, which is harmless only because `two` has none.
  lf_only.erase(std::unique(lf_only.begin(), lf_only.end(),
                            [](char a, char b) { return a == '\n' && b == '\n'; }),
                lf_only.end());
  // The bytes go on after the Ctrl-Z with Q1B, Q1C and the closing lines, yet none of them may
  // show up. Question 1 keeps its text, while its answer B, letter and points and the three
  // closing values are expected empty.
  const std::string ctrl_z = CrLf(Head("2") + Question("Q0", "A", "1")) + "#\r\nQ1\r\nQ1A\x1A" +
                             CrLf(Texts{"Q1B", "Q1C"} + Closing());

  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> failure;
    // "" is a title that was read and is empty; std::nullopt would be a title that was not
    // reached.
    std::optional<std::string> title;
    Texts questions, answers_b, correct, points;
    std::string max, tw, tri;
  };
  const Case cases[] = {
      {"CR LF", two, std::nullopt, "Title", {"Q0", "Q1"}, {"Q0B", "Q1B"}, {"A", "b"},
       {"1", "x"}, "100", "40", "70"},
      {"bare CR", bare_cr, std::nullopt, "Title", {"Q0", "Q1"}, {"Q0B", "Q1B"}, {"A", "b"},
       {"1", "x"}, "100", "40", "70"},
      {"LF only: all of it is line 1", lf_only, "'' is not a valid integer value", "", {}, {},
       {}, {}, "max", "tw", "tri"},
      {"Ctrl-Z inside a question", ctrl_z, std::nullopt, "Title", {"Q0", "Q1"},
       {"Q0B", ""}, {"A", ""}, {"1", ""}, "", "", ""},
      {"cut short inside the questions", CrLf(Head("2") + Question("Q0", "A", "1") +
                                              Texts{"#", "Q1", "Q1A", "Q1B"}),
       std::nullopt, "Title", {"Q0", "Q1"}, {"Q0B", "Q1B"}, {"A", ""}, {"1", ""}, "", "", ""},
      {"cut short after the questions", CrLf(Head("1") + Question("Q0", "A", "1")),
       std::nullopt, "Title", {"Q0"}, {"Q0B"}, {"A"}, {"1"}, "", "", ""},
      {"N = 0", CrLf(Head("0") + Closing()), std::nullopt, "Title", {}, {}, {}, {}, "100",
       "40", "70"},
      {"negative N", CrLf(Head("-4") + Closing()), std::nullopt, "Title", {}, {}, {}, {},
       "100", "40", "70"},
      {"line 5 with a leading blank", CrLf(Head(" 1") + Question("Q0", "A", "1") + Closing()),
       std::nullopt, "Title", {"Q0"}, {"Q0B"}, {"A"}, {"1"}, "100", "40", "70"},
      {"line 5 with a trailing blank", CrLf(Head("1 ") + Question("Q0", "A", "1") + Closing()),
       "'1 ' is not a valid integer value", "Title", {}, {}, {}, {}, "max", "tw", "tri"},
      {"hexadecimal N", CrLf(Head("$1") + Question("Q0", "A", "1") + Closing()),
       std::nullopt, "Title", {"Q0"}, {"Q0B"}, {"A"}, {"1"}, "100", "40", "70"},
      {"byte-order mark on line 1", "\xEF\xBB\xBF" + two, std::nullopt, "Title",
       {"Q0", "Q1"}, {"Q0B", "Q1B"}, {"A", "b"}, {"1", "x"}, "100", "40", "70"},
      {"notes after the end", two + CrLf({"notes", "more notes", "5"}), std::nullopt, "Title",
       {"Q0", "Q1"}, {"Q0B", "Q1B"}, {"A", "b"}, {"1", "x"}, "100", "40", "70"},
      {"empty file", "", "'' is not a valid integer value", "", {}, {}, {}, {}, "max", "tw",
       "tri"},
      {"empty lines wherever they may be", CrLf(Texts{"", "", "Title", "", "1", "", "Q0", "", "",
                                                      "", "", "", "", "", ""} + Closing()),
       std::nullopt, "Title", {"Q0"}, {""}, {""}, {""}, "100", "40", "70"},
      {"blanks are kept", CrLf(Head("1") + Question(" Q ", "A ", " 2") + Closing()),
       std::nullopt, "Title", {" Q "}, {" Q B"}, {"A "}, {" 2"}, "100", "40", "70"},
  };
  // Each read 7 bytes at a time, and from the bytes in memory.
  for (const auto& c : cases) {
    // Both ways of loading must meet the same expectations. A failed check names the case but not
    // the load; the chunked one runs first.
    for (const Loaded& loaded : {Load(c.bytes), LoadShared(c.bytes)}) {
      EXPECT_EQ(loaded.failure, c.failure) << c.name;
      EXPECT_EQ(loaded.data.Title, c.title) << c.name;
      EXPECT_EQ(loaded.title_reported, c.title.has_value()) << c.name;
      // Comparing whole lists checks their counts too: a question cut short must leave "" entries,
      // not shorter lists.
      EXPECT_EQ(Entries(loaded.data.Questions), c.questions) << c.name;
      EXPECT_EQ(Entries(loaded.data.AnswersB), c.answers_b) << c.name;
      EXPECT_EQ(Entries(loaded.data.Correct), c.correct) << c.name;
      EXPECT_EQ(Entries(loaded.data.Points), c.points) << c.name;
      EXPECT_EQ(loaded.data.max, c.max) << c.name;
      EXPECT_EQ(loaded.data.tw, c.tw) << c.name;
      EXPECT_EQ(loaded.data.tri, c.tri) << c.name;
    }
  }
}

TEST(LoadQuizFile, ANulByteOnLine5IsNamedInTheMessage) {
  const Loaded loaded = Load(CrLf(Head(std::string("2\0", 2)) + Closing()));
  // 33 is the whole message: 4 characters for the quoted '2\0' and 29 for the rest. A message cut
  // at the NUL would not compare equal.
  EXPECT_EQ(loaded.failure, std::string("'2\0' is not a valid integer value", 33));
}

TEST(LoadQuizFile, KeepsTheFirst4095BytesOfALongLineAndReadsOnAsUsual) {
  const std::string long_question(5000, 'q');
  const Loaded loaded =
      Load(CrLf(Head("1") + Question(long_question, "A", "1") + Closing()));
  EXPECT_EQ(loaded.failure, std::nullopt);
  // Of the 5000 bytes the first 4095 stay; the other 905 have to be skipped up to the line end, or
  // they would be taken for answer A.
  EXPECT_EQ(loaded.data.Questions.At(0), long_question.substr(0, kMaxEntryLength));
  EXPECT_EQ(loaded.data.AnswersA.At(0).size(), kMaxEntryLength);  // "qqq...A" cut as well
  // The lines after the long ones are still in step: the letter is not a leftover of answer D.
  EXPECT_EQ(loaded.data.Correct.At(0), "A");
  EXPECT_EQ(loaded.data.Points.At(0), "1");
  EXPECT_EQ(loaded.data.tri, "70");
}

// A line that no value needs whole is kept only as far as an entry goes;
// the lines after it, and the values that are read whole, are not touched
// by that, wherever the chunks of the file end.
TEST(LoadQuizFile, LongLinesLeaveTheLinesAfterThemWhole) {
  const std::string endless(200000, 'x');
  // The lines are replaced by position, so the edits depend on the layouts of Head, Question and
  // Closing. Both the skipped lines and the whole ones are longer than an entry may be, which
  // shows that the limit applies to entries and not to the title or max.
  Texts lines = Head("2");
  lines[0] = endless;                    // a skipped line of the head
  lines[2] = std::string(6000, 't');     // the title, read whole
  Texts first = Question(std::string(5000, 'q'), "A", "1");
  first[7] = endless;                    // the skipped line before the points
  lines = lines + first + Question("Q1", "B", "2") + Closing();
  // Has to come after the joining above, since the position is counted back from the end: the last
  // seven lines are Closing(), and 7 - 5 = 2 is max.
  lines[lines.size() - 5] = std::string(7000, '9');  // max, read whole
  const std::string bytes = CrLf(lines);
  const TempFolder folder;
  TQuizData from_file;
  // The empty braces pass no title callback. A failure is not caught here, so it ends the test.
  LoadQuizFile(from_file, {}, folder.Write("main.tmz", bytes));
  const Loaded from_memory = Load(bytes);  // 7 bytes at a time
  ASSERT_EQ(from_memory.failure, std::nullopt);
  const TQuizData* const loads[] = {&from_file, &from_memory.data};
  for (const TQuizData* data : loads) {
    EXPECT_EQ(data->Title, std::string(6000, 't'));
    EXPECT_EQ(Entries(data->Questions), (Texts{std::string(kMaxEntryLength, 'q'), "Q1"}));
    // The line was 5000 q's and an "A"; the cut at 4095 drops the "A", so the answer equals the
    // question's text.
    EXPECT_EQ(data->AnswersA.At(0), std::string(kMaxEntryLength, 'q'));
    EXPECT_EQ(Entries(data->Correct), (Texts{"A", "B"}));
    EXPECT_EQ(Entries(data->Points), (Texts{"1", "2"}));
    EXPECT_EQ(data->max, std::string(7000, '9'));
    EXPECT_EQ(data->tri, "70");
  }
}

// N is the largest 32-bit signed integer, but the file holds one question. Each list must report
// the full count while the entries past the file read as empty. Entries() must not be used here,
// as it would copy two thousand million strings.
TEST(LoadQuizFile, AHugeQuestionCountCostsNothingPastTheEndOfTheFile) {
  const Loaded loaded = Load(CrLf(Head("2147483647") + Question("Q0", "A", "1")));
  EXPECT_EQ(loaded.failure, std::nullopt);
  for (const TextList* list : {&loaded.data.Questions, &loaded.data.AnswersA,
                               &loaded.data.AnswersD, &loaded.data.Correct, &loaded.data.Points}) {
    EXPECT_EQ(list->Count(), 2147483647);
  }
  EXPECT_EQ(loaded.data.Questions.At(0), "Q0");
  EXPECT_EQ(loaded.data.Questions.At(1), "");
  // The last valid index is the count less one; the count itself, below, is already out of bounds.
  EXPECT_EQ(loaded.data.Points.At(2147483646), "");
  EXPECT_EQ(FailureOf([&] { loaded.data.Points.At(2147483647); }),
            "List index out of bounds (2147483647)");
  // Empty and not "max": the load passed the end of the file and went on to the closing values
  // without failing.
  EXPECT_EQ(loaded.data.max, "");
}

// A large file makes the loader foresee, from its first questions, how much
// each list will hold and take the room at once; what it stores must not
// depend on that. Each file is loaded from its path (where the file's size
// bounds the room taken) and from memory (where nothing is foreseen).
TEST(LoadQuizFile, ALargeFileLoadsAsFromMemory) {
  static const struct {
    const char* name;
    std::string count;
    int questions;
    std::size_t first_length;  // of the texts of the first 256 questions
    std::size_t later_length;  // of those after them
  } cases[] = {
      {"as foretold, in huge pages", "1800", 1800, 2100, 2100},
      {"longer than foretold", "600", 600, 10, 1000},
      {"shorter than foretold", "600", 600, 1000, 1},
      {"a count far beyond the file", "100000", 600, 50, 50},
      {"the largest count", "2147483647", 300, 20, 20},
  };
  const TempFolder folder;
  for (const auto& c : cases) {
    Texts lines = Head(c.count);
    // Each question can be told from its neighbours: the text starts with its number, and the
    // letter and points repeat together only after 28 questions. Question 257 of the second case
    // is "257" and 1000 x's, with letter B (257 % 4 = 1) and points 5 (257 % 7 = 5).
    for (int k = 0; k < c.questions; ++k) {
      const std::string text =
          std::to_string(k) + std::string(k < 256 ? c.first_length : c.later_length, 'x');
      const Texts question = Question(text, std::string(1, "ABCD"[k % 4]), std::to_string(k % 7));
      lines.insert(lines.end(), question.begin(), question.end());
    }
    const std::string bytes = CrLf(lines + Closing());
    TQuizData from_file;
    EXPECT_EQ(FailureOf([&] { LoadQuizFile(from_file, {}, folder.Write("main.tmz", bytes)); }),
              std::nullopt)
        << c.name;
    // The load in 7-byte chunks serves as the standard for the one from the path, so it must
    // succeed before anything is compared.
    const Loaded from_memory = Load(bytes);
    ASSERT_EQ(from_memory.failure, std::nullopt) << c.name;
    const TQuizData& expected = from_memory.data;
    EXPECT_EQ(from_file.Questions.Count(), std::stoll(c.count)) << c.name;
    // Pointers to members let one loop compare the same list in both loads. A list added to
    // TQuizData has to be added here to be covered.
    for (auto list : {&TQuizData::Questions, &TQuizData::AnswersA, &TQuizData::AnswersB,
                      &TQuizData::AnswersC, &TQuizData::AnswersD, &TQuizData::Correct,
                      &TQuizData::Points}) {
      const TextList& got = from_file.*list;
      ASSERT_EQ(got.Count(), (expected.*list).Count()) << c.name;
      // Goes one entry past the last question in the file, where the stated count allows it, to
      // compare the first missing entry too. The bound also keeps the loop short when the count is
      // 2147483647.
      for (std::int64_t k = 0; k < std::min<std::int64_t>(got.Count(), c.questions + 1); ++k) {
        ASSERT_EQ(got.RawAt(k), (expected.*list).RawAt(k)) << c.name << ", entry " << k;
      }
    }
    // A check that does not lean on the other load, which could be wrong in the same way. For 1800
    // questions the last text is "1799" and 2100 x's, 2104 bytes. It holds while each case has
    // more than 256 questions and its texts stay within an entry's limit.
    EXPECT_EQ(from_file.Questions.At(c.questions - 1).size(),
              std::to_string(c.questions - 1).size() + c.later_length)
        << c.name;
    // tri is the last line of the file, so equal values show that both loads stayed in step to the
    // end.
    EXPECT_EQ(from_file.tri, expected.tri) << c.name;
  }
}

TEST(LoadQuizFile, AReadErrorKeepsWhatWasStored) {
  const std::string bytes = CrLf(Head("2") + Question("Q0", "A", "1") + Question("Q1", "B", "2") +
                                 Closing());
  // Fail just after the answer A of question 1: the lists filled earlier in
  // that question hold one entry more than the others.
  const std::size_t after_answer = bytes.find("Q1A\r\n") + 5;
  // The offset is 79, rounded down to 77, a multiple of the chunk size. Eleven chunks then end
  // with the letters Q1A, and the next read fails. With 79 itself a twelfth chunk would still
  // come, bringing the whole line Q1B, and AnswersB would hold two entries. A change to the lines
  // above or to the chunk size moves these numbers.
  const Loaded loaded = Load(bytes, static_cast<int>(after_answer / 7 * 7));
  EXPECT_EQ(loaded.failure, "I/O error 5");
  EXPECT_EQ(loaded.data.Title, "Title");
  EXPECT_EQ(Entries(loaded.data.Questions), (Texts{"Q0", "Q1"}));
  // Question 1 is stored but its answer B is not, so after a read error the lists may differ in
  // length.
  EXPECT_EQ(loaded.data.AnswersB.Count(), 1);
  // Still the value from before the load: a read error stops it at once, unlike the end of the
  // file, which would leave "".
  EXPECT_EQ(loaded.data.max, "max");
}

// The file is opened before anything is stored or reported, so a failed open leaves the title
// absent and the closing values as they were.
TEST(LoadQuizFile, MissingFileChangesNothing) {
  TQuizData data;
  bool title_reported = false;
  EXPECT_EQ(FailureOf([&] {
              LoadQuizFile(data, [&] { title_reported = true; }, QUIZ_TEST_DATA "/missing.tmz");
            }),
            "File not found");
  EXPECT_FALSE(title_reported);
  EXPECT_FALSE(data.Title.has_value());
  EXPECT_EQ(data.tw, "tw");
}

// The quiz file of a folder by what the folder holds; a name ending in "/"
// is a folder.
TEST(QuizFileIn, TakesACaseVariantOnlyWhereTheExactNameIsMissing) {
  // `chosen` is the name expected in the result, whether or not such an entry exists. For an empty
  // folder it is still main.tmz, so that opening it later gives the usual "File not found".
  static const struct {
    Texts entries;
    std::string chosen;
  } cases[] = {
      {{"main.tmz"}, "main.tmz"},
      {{"MAIN.TMZ"}, "MAIN.TMZ"},
      {{"Main.tmz", "other.tmz"}, "Main.tmz"},
      {{"MAIN.TMZ", "main.tmz"}, "main.tmz"},
      {{"MAIN.TMZ", "Main.Tmz"}, "main.tmz"},  // several: none of them
      {{}, "main.tmz"},
      {{"main.tmz.bak", "amain.tmz", "main.tm", "main_tmz"}, "main.tmz"},
      {{"main.tmz/", "MAIN.TMZ"}, "main.tmz"},  // the exact name, even a folder
      {{"MAIN.TMZ/"}, "MAIN.TMZ"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::string listed;
    // Gathers the names for the messages of the checks below. back() needs a character, so no
    // entry in the table may be empty.
    for (const std::string& entry : c.entries) {
      listed += entry + " ";
      if (entry.back() == '/') {
        std::filesystem::create_directory(folder / entry);
      } else {
        folder.Write(entry, "quiz");
      }
    }
#ifdef _WIN32
    // Windows' file names ignore case: the exact name finds every variant.
    const std::string expected = folder / kQuizFileName;
#else
    const std::string expected = folder / c.chosen;
#endif
    EXPECT_EQ(QuizFileIn(folder.Path()), expected) << listed;
    // A closing slash must not be doubled: the result is the same string as without it.
    EXPECT_EQ(QuizFileIn(folder.Path() + "/"), expected) << listed;
    EXPECT_EQ(QuizFileOf(folder.Path()), expected) << listed;
  }
}

// A path that is no folder comes back unchanged, whether it is a file, is missing or lies in a
// missing folder. The failure is left to the opening of the file.
TEST(QuizFileOf, TakesAnythingButAFolderAsTheQuizFile) {
  TempFolder folder;
  for (const std::string& path :
       {folder.Write("Тест по история.txt", "quiz"), folder / "missing", folder / "missing/main.tmz"}) {
    EXPECT_EQ(QuizFileOf(path), path);
  }
}

// A folder whose quiz file cannot be opened gives the failure of a missing
// main.tmz, exactly as without any folder. (On Windows the two names below
// are one file.)
#ifndef _WIN32
TEST(QuizFileOf, AFolderWithoutAQuizFileFailsAsAMissingFile) {
  TempFolder folder;
  // Two variants and no exact name: neither is picked, so the path stays main.tmz, which does not
  // exist here.
  folder.Write("MAIN.TMZ", "quiz");
  folder.Write("main.TMZ", "quiz");
  TQuizData data;
  EXPECT_EQ(FailureOf([&] { LoadQuizFile(data, {}, QuizFileOf(folder.Path())); }),
            "File not found");
}
#endif  // !_WIN32

// A quiz in memory: one entry per question in each list.
TQuizData Quiz(const Texts& correct, const Texts& points) {
  // Needs as many points as letters, since the loop runs over `correct` and indexes `points` with
  // the same k. The texts are mere fillers, and max, tw and tri keep their initial values.
  TQuizData data;
  for (std::size_t k = 0; k < correct.size(); ++k) {
    for (TextList* list : {&data.Questions, &data.AnswersA, &data.AnswersB, &data.AnswersC,
                           &data.AnswersD}) {
      list->Append("text");
    }
    data.Correct.Append(correct[k]);
    data.Points.Append(points[k]);
  }
  return data;
}

TEST(AnswerAndAdvance, ScoresAndMovesOn) {
  // The table fixes three rules. Points are read only for a right answer, so "five" does no harm
  // after a wrong one. The last question adds its points but leaves the index where it is. A
  // failure changes neither index nor score: -2147483647 - 2 lies below the 32-bit range and is
  // refused, while -2147483647 - 1 just fits.
  static const struct {
    const char* name;
    Texts correct, points;
    std::int32_t index, score;
    std::optional<char> letter;
    std::string failure;
    // Not compared where a failure is expected; the value in those rows only fills the place.
    TOutcome outcome;
    std::int32_t index_after, score_after;
  } cases[] = {
      {"right", {"B", "A"}, {"5", "1"}, 0, 0, 'B', "", TOutcome::NextQuestion, 1, 5},
      {"wrong", {"B", "A"}, {"5", "1"}, 0, 0, 'A', "", TOutcome::NextQuestion, 1, 0},
      {"no answer", {"B", "A"}, {"5", "1"}, 0, 3, std::nullopt, "", TOutcome::NextQuestion, 1, 3},
      {"small letter never matches", {"b", "A"}, {"5", "1"}, 0, 0, 'B', "",
       TOutcome::NextQuestion, 1, 0},
      {"letter with a blank never matches", {"A ", "A"}, {"5", "1"}, 0, 0, 'A', "",
       TOutcome::NextQuestion, 1, 0},
      {"negative points", {"C", "A"}, {"-3", "1"}, 0, 1, 'C', "", TOutcome::NextQuestion, 1, -2},
      {"hexadecimal points", {"D", "A"}, {"$10", "1"}, 0, 0, 'D', "", TOutcome::NextQuestion, 1,
       16},
      {"bad points, right answer", {"B", "A"}, {"five", "1"}, 0, 4, 'B',
       "'five' is not a valid integer value", TOutcome::NextQuestion, 0, 4},
      {"bad points, wrong answer", {"B", "A"}, {"five", "1"}, 0, 4, 'A', "",
       TOutcome::NextQuestion, 1, 4},
      {"last question ends the quiz", {"B", "A"}, {"5", "1"}, 1, 5, 'A', "", TOutcome::EndOfQuiz,
       1, 6},
      {"one question: first click ends", {"A"}, {"2"}, 0, 0, 'A', "", TOutcome::EndOfQuiz, 0, 2},
      {"no questions, no answer: ends at once", {}, {}, 0, 0, std::nullopt, "",
       TOutcome::EndOfQuiz, 0, 0},
      {"no questions, an answer", {}, {}, 0, 0, 'A', "List index out of bounds (0)",
       TOutcome::EndOfQuiz, 0, 0},
      {"score would pass the top", {"A", "A"}, {"1", "1"}, 0, 2147483647, 'A',
       "Integer overflow", TOutcome::NextQuestion, 0, 2147483647},
      {"score would pass the bottom", {"A", "A"}, {"-2", "1"}, 0, -2147483647, 'A',
       "Integer overflow", TOutcome::NextQuestion, 0, -2147483647},
      {"score reaches the bottom exactly", {"A", "A"}, {"-1", "1"}, 0, -2147483647, 'A', "",
       TOutcome::NextQuestion, 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    const TQuizData data = Quiz(c.correct, c.points);
    TQuizProgress progress{c.index, c.score};
    TOutcome outcome = TOutcome::NextQuestion;
    const std::optional<std::string> failure =
        FailureOf([&] { outcome = AnswerAndAdvance(data, progress, c.letter); });
    // The table writes "no failure" as an empty string, which is turned into std::nullopt for the
    // comparison.
    EXPECT_EQ(failure, c.failure.empty() ? std::nullopt : std::optional<std::string>(c.failure))
        << c.name;
    if (c.failure.empty()) {
      EXPECT_EQ(outcome, c.outcome) << c.name;
    }
    // Checked after failures too, to show that a refused answer leaves the progress untouched.
    EXPECT_EQ(progress.Index, c.index_after) << c.name;
    EXPECT_EQ(progress.Score, c.score_after) << c.name;
  }
}

// One progress carried through a whole quiz: 5 for the first answer, nothing for the second, 20
// for the third, so 25. The index stays at 2, the last question, once the quiz has ended.
TEST(AnswerAndAdvance, ThreeQuestionsRightWrongRight) {
  const TQuizData data = Quiz({"B", "A", "C"}, {"5", "10", "20"});
  TQuizProgress progress;
  EXPECT_EQ(AnswerAndAdvance(data, progress, 'B'), TOutcome::NextQuestion);
  EXPECT_EQ(AnswerAndAdvance(data, progress, 'B'), TOutcome::NextQuestion);
  EXPECT_EQ(AnswerAndAdvance(data, progress, 'C'), TOutcome::EndOfQuiz);
  EXPECT_EQ(progress.Score, 25);
  EXPECT_EQ(progress.Index, 2);
}

TEST(ComputeGrade, NamesTheGradeOfEachScore) {
  static const struct {
    const char* score;
    const char* grade;
  } cases[] = {
      {"0", "Слаб(2)"},      {"35", "Слаб(2)"},        {"40", "Среден(3)"},
      {"45", "Добър(4)"},    {"55", "Добър(4)"},       {"60", "Мн.Добър(5)"},
      {"65", "Отличен(6)"},  {"100", "Отличен(6)"},    {"-2147483648", "Слаб(2)"},
  };
  for (const auto& c : cases) {
    // The arguments run tw, tri, max, while the file has max, tw, tri. All are texts, so a wrong
    // order compiles and shows only in the grade. The values 40, 70 and 100 are those of
    // Closing().
    EXPECT_EQ(ComputeGrade(c.score, "40", "70", "100", '.'), c.grade) << c.score;
  }
}

TEST(ComputeGrade, ReadsTheGradingValuesAsTheFileHasThem) {
  // With tw and tri exchanged the scale runs backwards and is not refused: 100 gives the lowest
  // grade and 40 the highest.
  static const struct {
    const char* name;
    const char *score, *tw, *tri, *max;
    char separator;
    const char* grade;
  } cases[] = {
      {"decimal comma where it is the separator", "60", "40", "70", "12,5", ',', "Отличен(6)"},
      {"tri below tw: a higher score grades lower", "100", "70", "40", "100", '.', "Слаб(2)"},
      {"tri below tw: a lower score grades higher", "40", "70", "40", "100", '.', "Отличен(6)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeGrade(c.score, c.tw, c.tri, c.max, c.separator), c.grade) << c.name;
  }
}

TEST(ComputeGrade, FailsWhereTheValuesGiveNoGrade) {
  // Some rows hold several bad values and so fix the order of reading: score, tw, tri, max. With
  // nothing loaded the message names 'tw', not 'tri' or 'max'. A max of 0 gives two different
  // messages, depending on whether the score is 0 as well.
  static const struct {
    const char* name;
    const char *score, *tw, *tri, *max;
    char separator;
    const char* failure;
  } cases[] = {
      {"tw = tri", "50", "40", "40", "100", '.', "Floating point division by zero"},
      {"max 0, score 0", "0", "40", "70", "0", '.', "Invalid floating point operation"},
      {"max 0, score 5", "5", "40", "70", "0", '.', "Floating point division by zero"},
      {"product beyond a double", "0", "40", "70", "1e307", '.', "Floating point overflow"},
      {"quotient beyond a double", "2147483647", "0", "1", "1e-300", '.',
       "Floating point overflow"},
      {"x beyond 64 bits", "2147483647", "0", "3", "1e-10", '.',
       "Invalid floating point operation"},
      {"tw with a fraction", "50", "40.5", "70", "100", '.', "'40.5' is not a valid integer value"},
      {"tw never loaded", "50", "tw", "tri", "max", '.', "'tw' is not a valid integer value"},
      {"tri never loaded", "50", "40", "tri", "max", '.', "'tri' is not a valid integer value"},
      {"empty tw", "50", "", "", "", '.', "'' is not a valid integer value"},
      {"max never loaded", "50", "40", "70", "max", '.', "'max' is not a valid floating point value"},
      {"score is checked first", "x", "", "", "", '.', "'x' is not a valid integer value"},
      {"decimal comma where it is not", "60", "40", "70", "12,5", '.',
       "'12,5' is not a valid floating point value"},
      {"decimal point where the comma is the separator", "60", "40", "70", "12.5", ',',
       "'12.5' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { ComputeGrade(c.score, c.tw, c.tri, c.max, c.separator); }),
              c.failure)
        << c.name;
  }
}

// ComputeGrade's table names each grade; here only the ends of the range.
TEST(GradeText, ClampsGradesBeyondTwoAndSix) {
  // The ends of the 64-bit range must still give the lowest and the highest grade.
  EXPECT_EQ(GradeText(INT64_MIN), "Слаб(2)");
  EXPECT_EQ(GradeText(INT64_MAX), "Отличен(6)");
}

}  // namespace
}  // namespace quiz
