// SPDX-License-Identifier: GPL-3.0-or-later
// quiz-check's ways between a quiz file and other forms: UTF-8 text for an
// editor that converts back byte for byte, and Moodle's Aiken and GIFT, read
// from files written as teachers write them and written for Moodle; the
// round trips; and the real program's options for all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/QuizData.h"
#include "runtime/Cp1251.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"
#include "authoring/Check.h"
#include "authoring/Files.h"
#include "authoring/Moodle.h"
#include "authoring/QuizText.h"
#include "authoring/RawFile.h"
#include "authoring/Wording.h"
#include "tools/quiz-check/CommandNames.h"

namespace quiz {
namespace {

// The Program tests hand these paths to a process that runs in a temporary folder, so
// QUIZ_TEST_DATA has to be an absolute path; a relative one would be looked up in that folder.
std::string Data(const std::string& name) { return std::string(QUIZ_TEST_DATA) + "/" + name; }
std::string Example() { return std::string(QUIZ_EXAMPLE); }

// The Windows-1251 bytes of one of the tests' UTF-8 texts.
std::string Cp1251(const std::string& utf8) {
  // The literals in these tests are UTF-8 while the readers take Windows-1251 bytes, so test input
  // passes through the converter under test. LF in the input comes out as CR LF, which matters to
  // a test that wants a bare LF in a quiz file.
  const Conversion conversion = ConvertToQuizFile(utf8);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_TRUE(conversion.errors.empty()) << utf8;
  return conversion.bytes;
}

// Gives one "line: message" row per problem. Besides explaining failures, the result is compared
// whole in some tests, so a change to this format breaks them.
std::string Listed(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& problem : problems) {
    text += std::to_string(problem.line) + ": " + problem.message + "\n";
  }
  return text;
}

// ---- A quiz file to text and back ----

TEST(QuizFileToText, ComesBackByteForByte) {
  // Comes to 254 bytes. CR and LF stay out because they would split the line; the case below adds
  // its own CR LF between two copies.
  std::string every_byte;  // all 256 bytes but the line ends, 0x98 and Ctrl-Z among them
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') every_byte += static_cast<char>(byte);
  }
  static const struct {
    const char* name;
    // A std::string can hold a NUL byte, but building one from a bare literal stops at the first
    // NUL. That is why the NUL case passes its length, 5: a, NUL, b, CR, LF.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one line without an end", "abc"},
      {"CR LF lines", "a\r\nb\r\n"},
      {"empty lines", "\r\n\r\n\r\n"},
      {"every byte on one line", every_byte + "\r\n" + every_byte},
      {"0x98, the unassigned byte", "\x98\r\n"},
      {"Ctrl-Z in the middle", "a\r\n\x1A\r\nafter\r\n"},
      {"Ctrl-Z at the very end", "a\r\n\x1A"},
      {"what looks like a UTF-8 byte-order mark in Windows-1251", "\xEF\xBB\xBF\xE0\r\n"},
      {"NUL bytes", std::string("a\0b\r\n", 5)},
  };
  for (const auto& c : cases) {
    // The path of a case is bytes to text, then text to bytes. The text must hold no CR, so the
    // way back has to restore CR LF from bare LF and must also keep a last line that has no end.
    const TextForEditing text = QuizFileToText(c.bytes);
    EXPECT_TRUE(text.refusals.empty()) << c.name << "\n" << Listed(text.refusals);
    EXPECT_EQ(text.text.find('\r'), std::string::npos) << c.name;
    const Conversion back = ConvertToQuizFile(text.text);
    EXPECT_TRUE(back.errors.empty()) << c.name;
    EXPECT_EQ(back.bytes, c.bytes) << c.name;
  }
}

TEST(QuizFileToText, TheExampleBecomesReadableText) {
  const std::string bytes = ReadWholeFile(Example());
  const TextForEditing text = QuizFileToText(bytes);
  ASSERT_TRUE(text.refusals.empty()) << Listed(text.refusals);
  // No notices here means that the example holds none of the control characters that the next test
  // provokes.
  EXPECT_TRUE(text.notices.empty()) << Listed(text.notices);
  // rfind with position 0 can match only at the start, so a result of 0 means "starts with"; the
  // rest of the text is left to the byte comparison below.
  EXPECT_EQ(text.text.rfind("Тамсор Quiz: файл с тест\nЗаглавие:\nОбща култура\n", 0), 0u)
      << text.text;
  EXPECT_EQ(ConvertToQuizFile(text.text).bytes, bytes);
}

TEST(QuizFileToText, TellsOfControlCharactersAnEditorMayHide) {
  const TextForEditing text = QuizFileToText("a\r\nb\x1A\x1A\r\n\x98\r\n");
  EXPECT_EQ(Listed(text.notices),
            "2: в реда има управляващия знак Ctrl-Z (U+001A); текстът го пази, но не всеки "
            "редактор го показва или запазва\n"
            "3: в реда има управляващия знак U+0098; текстът го пази, но не всеки редактор го "
            "показва или запазва\n");
}

TEST(QuizFileToText, RefusesLineEndsThatWouldNotComeBack) {
  static const struct {
    std::string bytes;
    std::vector<std::int64_t> lines;  // of the refusals
    const char* phrase;               // in the first one
  } cases[] = {
      {"a\rb\r\n", {1}, "само с CR"},
      {"a\r\nb\r", {2}, "само с CR"},
      {"a\r\nb\nc\nd\r\n", {2}, "LF без CR"},  // one refusal a line
      {"a\nb\n", {1}, "LF без CR"},            // saved on Linux: one line to the program
      {"a\r\n\r\r\nb\nc\r\n", {2, 4}, "само с CR"},
  };
  for (const auto& c : cases) {
    const TextForEditing text = QuizFileToText(c.bytes);
    std::vector<std::int64_t> lines;
    for (const Problem& refusal : text.refusals) lines.push_back(refusal.line);
    EXPECT_EQ(lines, c.lines) << Listed(text.refusals);
    // Fatal, since the next check indexes the first refusal.
    ASSERT_FALSE(text.refusals.empty());
    EXPECT_NE(text.refusals[0].message.find(c.phrase), std::string::npos) << Listed(text.refusals);
    // A refused file yields no text at all, so a caller cannot save a partly converted one.
    EXPECT_TRUE(text.text.empty());
  }
}

// ---- Reading Aiken and GIFT ----

struct Expected {
  // UTF-8, compared after the question read has been decoded from Windows-1251. It is the text
  // after reading: escapes resolved, markers dropped and lines joined.
  const char* text;
  std::array<const char*, 4> answers;
  // The place of the right answer among the four that remain, counted after empty options have
  // been dropped.
  char letter;
};

void ExpectQuestions(const ExchangeFile& file, const std::vector<Expected>& expected,
                     const std::string& name) {
  // A fatal failure leaves only this helper, not the test that called it. A caller that goes on to
  // index the questions therefore needs an assertion of its own.
  ASSERT_TRUE(file.refusals.empty()) << name << "\n" << Listed(file.refusals);
  ASSERT_EQ(file.questions.size(), expected.size()) << name;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const ExchangeQuestion& question = file.questions[k];
    // The reader keeps Windows-1251 bytes; decoding them lets the failure message show readable
    // text as well.
    EXPECT_EQ(DecodeCp1251(question.text), expected[k].text) << name << " question " << k;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(DecodeCp1251(question.answers[i]), expected[k].answers[i])
          << name << " question " << k << " answer " << i;
    }
    EXPECT_EQ(question.letter, expected[k].letter) << name << " question " << k;
  }
}

// The same file with other line ends and with or without a byte-order mark.
std::vector<std::pair<std::string, std::string>> Variants(const std::string& file) {
  // Takes off a leading UTF-8 byte-order mark, three bytes, so that the variants below start from
  // the same text whether or not the saved file has one.
  std::string lf = file.substr(file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
  // Removes the CR of one CR LF pair per turn until none is left, so a file with mixed line ends
  // becomes plain LF: "a CR LF b LF" turns into "a LF b LF", and the next loop makes both ends CR
  // LF.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return {{"as saved", file},
          {"LF", lf},
          {"CR LF", crlf},
          {"byte-order mark and LF", "\xEF\xBB\xBF" + lf}};
}

TEST(ReadAiken, AFileAsATeacherWroteIt) {
  const std::vector<Expected> expected = {
      {"Коя е столицата на България?", {"Пловдив", "София", "Варна", "Бургас"}, 'B'},
      {"Колко е 7 · 8?", {"54", "56", "58", "64"}, 'B'},
      {"Кой е написал „Под игото“?",
       {"Иван Вазов", "Христо Ботев", "Алеко Константинов", "Елин Пелин"},
       'A'},
      {"Коя планина е най-висока в България?", {"Стара планина", "Родопи", "Пирин", "Рила"}, 'D'},
  };
  // The variants must give the same questions. The byte-order mark is U+FEFF, which Windows-1251
  // lacks, so that variant passes only if the conversion accepts the mark instead of reporting it.
  for (const auto& [name, bytes] : Variants(ReadWholeFile(Data("moodle-aiken.txt")))) {
    const ExchangeFile file = ReadAiken(Cp1251(bytes));
    ExpectQuestions(file, expected, name);
    EXPECT_TRUE(file.notices.empty()) << name << "\n" << Listed(file.notices);
    // Repeats the size check because the one inside the helper does not stop this test, and the
    // next line reads the fourth question.
    ASSERT_EQ(file.questions.size(), 4u);
    // The same number is expected for LF and CR LF, so line numbers must not depend on how the
    // file was saved.
    EXPECT_EQ(file.questions[3].line, 23) << name;
  }
}

TEST(ReadGift, AFileAsATeacherWroteIt) {
  const std::vector<Expected> expected = {
      {"Коя е столицата на България?", {"София", "Пловдив", "Варна", "Бургас"}, 'A'},
      {"Коя от тези реки е най-дълга в България?", {"Марица", "Струма", "Искър", "Янтра"}, 'C'},
      {"Какво е записано в скобите: { 2 = 1 + 1 }?",
       {"2 = 1 + 1", "{ 2 = 1 + 1 }", "нищо", "1 : 1"},
       'B'},
      {"Кой връх е най-висок на Балканския полуостров?",
       {"Вихрен", "Олимп", "Ботев", "Мусала"},
       'D'},
  };
  for (const auto& [name, bytes] : Variants(ReadWholeFile(Data("moodle-gift.txt")))) {
    const ExchangeFile file = ReadGift(Cp1251(bytes));
    ExpectQuestions(file, expected, name);
    // Dropped, each with its line: the category, two titles, two feedbacks,
    // the general feedback and the HTML marker.
    std::vector<std::int64_t> lines;
    for (const Problem& notice : file.notices) lines.push_back(notice.line);
    // The parentheses around the vector keep the preprocessor from splitting the braced list at
    // its commas into extra macro arguments. The order counts too: notices have to come in file
    // order.
    EXPECT_EQ(lines, (std::vector<std::int64_t>{4, 6, 7, 8, 13, 21, 24})) << name << "\n"
                                                                          << Listed(file.notices);
  }
}

TEST(ReadMoodle, RefusesWhatAQuizHereCannotHold) {
  enum Format { kAiken, kGift };
  static const struct {
    Format format;
    std::string text;  // UTF-8
    // The line a teacher should look at. Too few answers point to the question, a fifth option to
    // its own line (6), a blank line before ANSWER to the blank line (6), a missing ANSWER at the
    // end of the file to the last answer (5), and an unclosed brace to the line where it opens
    // (2).
    std::int64_t line;
    const char* phrase;
  } cases[] = {
      {kAiken, "", 1, "няма нито един въпрос"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nANSWER: A\n", 1, "отговорите са 3"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nANSWER: A\n", 6, "повече от четири"},
      {kAiken, "Въпрос?\nА) 1\nБ) 2\nВ) 3\nГ) 4\nANSWER: Б\n", 2, "кирилската буква"},
      {kAiken, "Въпрос?\na) 1\nb) 2\nc) 3\nd) 4\nANSWER: b\n", 2, "малката буква"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: Б\n", 6, "кирилската буква"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: b\n", 6, "малката буква"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: E\n", 6, "не започва с буква от A до D"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nAnswer: B\n", 6, "само с главни букви"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER : B\n", 6, "само с главни букви"},
      {kAiken, "J.K. Роулинг е авторката на:\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: B\n", 1,
       "очаква се текстът на въпрос"},
      {kAiken, "5\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: B\n", 2, "очаква се текстът на въпрос"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER:\n", 6, "липсва буквата"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\n", 5, "липсва ред ANSWER:"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\n\nANSWER: A\n", 6, "липсва ред ANSWER:"},
      {kAiken, "Въпрос?\nA. 1\nC. 2\nB. 3\nD. 4\nANSWER: A\n", 3, "се очаква „B“"},
      {kAiken, "Въпрос?\nA. 1\nB.\nC. 3\nD. 4\nANSWER: A\n", 3, "отговор B е празен"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nи още нещо\nC. 3\nD. 4\nANSWER: A\n", 4, "не е нито отговор"},
      {kAiken, "Въпрос?\nANSWER: A\n", 1, "отговорите са 0"},
      {kAiken, "A. 1\nB. 2\nC. 3\nD. 4\nANSWER: A\n", 1, "очаква се текстът на въпрос"},
      {kAiken, "Първи?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: A\n\nВтори?\nA. 1\nB. 2\nANSWER: B\n", 8,
       "отговорите са 2"},
      {kGift, "", 1, "няма нито един въпрос"},
      {kGift, "// само бележка\n", 1, "няма нито един въпрос"},
      {kGift, "Земята е кръгла. {T}\n", 1, "вярно/невярно"},
      {kGift, "Земята е плоска. {FALSE#Не е.}\n", 1, "вярно/невярно"},
      {kGift, "Свържете. {\n=България -> София\n=Гърция -> Атина\n=Сърбия -> Белград\n}\n", 1,
       "съпоставяне"},
      {kGift, "Колко е 2 + 2? {#4}\n", 1, "числов отговор"},
      {kGift, "Опишете България. {}\n", 1, "есе"},
      {kGift, "Столицата е? {=София =Sofia}\n", 1, "кратък отговор"},
      {kGift, "Кои са градове? {=София =Варна ~Дунав ~Искър}\n", 1, "верните отговори (=) са 2"},
      {kGift, "Кой? {~1 ~2 ~3 ~4}\n", 1, "верните отговори (=) са 0"},
      {kGift, "Кои? {\n~%50%София\n~%50%Варна\n~%-100%Дунав\n~%-100%Искър\n}\n", 2,
       "тежест в проценти"},
      {kGift, "Кой? {=1 ~2 ~3}\n", 1, "отговорите са 3"},
      {kGift, "Кой? {=1 ~2 ~%50%3 ~4}\n", 1, "тежест в проценти"},
      {kGift, "Кой? {=1 ~2 ~%-100%3 ~4}\n", 1, "тежест в проценти"},
      {kGift, "Кой? {=1 ~2 ~%5% от 8 ~4}\n", 1, "тежест в проценти"},
      {kGift, "Кой? {=1 ~%100%2 ~3 ~4}\n", 1, "верните отговори (=) са 2"},
      {kGift, "Кой? {~1 ~%0%2 ~3 ~4}\n", 1, "верните отговори (=) са 0"},
      {kGift, "Кой? {=1 ~2 ~3 ~4 ~[html]<br>}\n", 1, "отговорите са 5"},
      {kGift, "Свържете. {=a -> 1 =b -> 2 #x ~ y -> z}\n", 1, "верните отговори (=) са 2"},
      {kGift, "Свържете. {=a -> 1 =b -> 2 ####~ -> ~}\n", 1, "съпоставяне"},
      {kGift, "Кой } е? {=1 ~2 ~3 ~4}\n", 1, "без отваряща"},
      {kGift, "[html]Кой &#10003; е? {=1 ~2 ~3 ~4}\n", 1, "U+2713"},
      {kGift, "Кой? {=1 ~2 ~3 ~4 ~5}\n", 1, "отговорите са 5"},
      {kGift, "Това е само текст.\n", 1, "описание"},
      {kGift, "Кой?\n{=1 ~2\n~3 ~4\n", 2, "не са затворени"},
      {kGift, "::Заглавие Кой? {=1 ~2 ~3 ~4}\n", 1, "не е затворено"},
      {kGift, "Кой? {=1 ~ ~3 ~4}\n", 1, "отговор B е празен"},
      {kGift, "{=1 ~2 ~3 ~4}\n", 1, "текстът на въпроса е празен"},
      {kGift, "Кой? {нещо =1 ~2 ~3 ~4}\n", 1, "текст преди първия отговор"},
      {kGift, "// точки: десет\nКой? {=1 ~2 ~3 ~4}\n", 1, "цяло число"},
      {kGift, "Първи? {=1 ~2 ~3 ~4}\n\n\nВтори? {T}\n", 4, "вярно/невярно"},
      {kGift, "Кой? {=1 ~2\x1A ~3 ~4}\n", 1, "отговор B съдържа знака Ctrl-Z"},
      {kGift, "// заглавие: а\x1Aб\nКой? {=1 ~2 ~3 ~4}\n", 1, "заглавието съдържа знака Ctrl-Z"},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. " + std::string(4096, 'x') + "\nANSWER: A\n", 1,
       "отговор D е дълъг 4096 байта"},
  };
  for (const auto& c : cases) {
    // The texts are UTF-8 for legibility; a character outside Windows-1251 would already fail
    // here. The check mark case gets past this by writing it as an HTML entity, which the GIFT
    // reader decodes itself and then refuses.
    const std::string bytes = Cp1251(c.text);
    const ExchangeFile file = c.format == kAiken ? ReadAiken(bytes) : ReadGift(bytes);
    // Fatal, because the checks below index the first refusal. Later refusals of the same text are
    // not compared.
    ASSERT_FALSE(file.refusals.empty()) << c.text;
    EXPECT_EQ(file.refusals[0].line, c.line) << c.text << "\n" << Listed(file.refusals);
    EXPECT_NE(file.refusals[0].message.find(c.phrase), std::string::npos) << c.text << "\n"
                                                                          << Listed(file.refusals);
  }
}

// Moodle reads each of these as one right answer out of four; so does the
// import, saying what changed on the way.
TEST(ReadMoodle, ReadsAsMoodleReads) {
  enum Format { kAiken, kGift };
  static const struct {
    Format format;
    // GIFT's own escapes come off before HTML entities are decoded. The option "&\#1040;&\#x411;"
    // first loses its backslashes, which kept # from starting feedback, and then &#1040; and
    // &#x411; become the Cyrillic letters АБ.
    std::string text;  // UTF-8
    // In the last case six options are read, A to F. B and E are empty and dropped, so 1, 2, 3 and
    // 4 move up to A to D. The notices still use the letters from before the drop. With just four
    // options an empty one is refused instead, as the test above expects.
    Expected question;
    // An empty list is a check as well: the sizes must agree, so a notice that nobody expected
    // fails the case.
    std::vector<const char*> notices;  // a phrase of each, in order
  } cases[] = {
      {kAiken, "Въпрос?\nA)Едно\nB.Две\nC)\tТри\nD. Четири\nANSWER: C\n",
       {"Въпрос?", {"Едно", "Две", "Три", "Четири"}, 'C'}, {}},
      {kAiken, "Столицата?\nA. Пловдив\nB. София\nC. Варна\nD. Бургас\nANSWER: B (София)\n",
       {"Столицата?", {"Пловдив", "София", "Варна", "Бургас"}, 'B'}, {"само първия знак, B"}},
      {kAiken, "Въпрос?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER:A, C\n",
       {"Въпрос?", {"1", "2", "3", "4"}, 'A'}, {"само първия знак, A"}},
      {kAiken, "Answer: малки букви?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: D\n",
       {"Answer: малки букви?", {"1", "2", "3", "4"}, 'D'}, {}},
      {kAiken, "Въпрос?\n?\nA. 1\nB. 2\nx\nC. 3\nD. 4\nANSWER: D\n",
       {"Въпрос?", {"1", "2", "3", "4"}, 'D'}, {"„?“ е пропуснат", "„x“ е пропуснат"}},
      {kGift, "Q? {\n=[plain]One\n~[plain]Two\n~[moodle]Three\n~[plain]Four\n}\n",
       {"Q?", {"One", "Two", "Three", "Four"}, 'A'}, {}},
      {kGift, "[plain][html]Q? {=[plain][markdown]One ~Two ~Three ~Four}\n",
       {"[html]Q?", {"[markdown]One", "Two", "Three", "Four"}, 'A'}, {}},
      {kGift,
       "[html]<p>Кой е <b>по-голям</b>?<br/>2 &lt; 3 &amp;&nbsp;„да“</p> {=<i>3</i> ~2 ~1 "
       "~&\\#1040;&\\#x411;}\n",
       {"Кой е по-голям? 2 < 3 &\u00A0„да“", {"3", "2", "1", "АБ"}, 'A'}, {"в HTML"}},
      {kGift, "Кой? {~2 =[html]a<br>b ~1 ~0}\n", {"Кой?", {"2", "a b", "1", "0"}, 'B'}, {"в HTML"}},
      {kGift, "[markdown]Кой е *най-голям*? {=3 ~2 ~1 ~0}\n",
       {"Кой е *най-голям*?", {"3", "2", "1", "0"}, 'A'}, {"Markdown"}},
      {kGift, "Първи ред\nвтори ред {=3 ~2\\nдве ~1 ~0}\n",
       {"Първи ред втори ред", {"3", "2 две", "1", "0"}, 'A'},
       {"въпросът е на няколко реда", "отговор B е на няколко реда"}},
      {kGift, "Столицата е {=София ~Пловдив ~Варна ~Бургас}.\n",
       {"Столицата е _____.", {"София", "Пловдив", "Варна", "Бургас"}, 'A'}, {"липсваща дума"}},
      {kGift, "{=София ~Пловдив ~Варна ~Бургас} е столицата.\n",
       {"_____ е столицата.", {"София", "Пловдив", "Варна", "Бургас"}, 'A'}, {"липсваща дума"}},
      {kGift, "Q? {=p->x ~p.x ~*p ~&p}\n", {"Q?", {"p->x", "p.x", "*p", "&p"}, 'A'}, {}},
      {kGift, "Кое? {=1 ~2 ~3 ~\\->4}\n", {"Кое?", {"1", "2", "3", "\\->4"}, 'A'}, {}},
      {kGift, "Q? {=a ~b ~c ~d ####виж -> тук}\n", {"Q?", {"a", "b", "c", "d"}, 'A'},
       {"общата обратна връзка „виж -> тук“"}},
      {kGift, "Столицата? {~%0%Пловдив ~%100%София ~%00%Варна ~%0.0%Бургас}\n",
       {"Столицата?", {"Пловдив", "София", "Варна", "Бургас"}, 'B'}, {}},
      {kGift, "Столицата? {~Пловдив =%100%София ~Варна ~Бургас}\n",
       {"Столицата?", {"Пловдив", "%100%София", "Варна", "Бургас"}, 'B'},
       {"остава част от текста"}},
      {kGift, "Кое? {~%5 ~%5 от 8 ~5%% =5%}\n", {"Кое?", {"%5", "%5 от 8", "5%%", "5%"}, 'D'},
       {}},
      {kGift, "Кой? {=1 ~ ~2 ~3 ~#само обратна връзка ~4}\n", {"Кой?", {"1", "2", "3", "4"}, 'A'},
       {"отговор B е празен", "отговор E е празен"}},
  };
  for (const auto& c : cases) {
    const std::string bytes = Cp1251(c.text);
    const ExchangeFile file = c.format == kAiken ? ReadAiken(bytes) : ReadGift(bytes);
    // The question read is checked first, then what the reader said about it. The text of the case
    // serves as its name in failure messages.
    ExpectQuestions(file, {c.question}, c.text);
    // Fatal, since the loop below indexes the notices by the expected count.
    ASSERT_EQ(file.notices.size(), c.notices.size()) << c.text << "\n" << Listed(file.notices);
    for (std::size_t i = 0; i < c.notices.size(); ++i) {
      EXPECT_NE(file.notices[i].message.find(c.notices[i]), std::string::npos)
          << c.text << "\n" << Listed(file.notices);
    }
  }
}

TEST(ReadAiken, AQuestionMayStartWithAnInitialAndSpanLines) {
  // The initial is a Cyrillic letter, so "И." is not taken for an option, whereas a Latin initial
  // with a full stop is refused in the test above. The two lines are joined with a space.
  const ExchangeFile file =
      ReadAiken(Cp1251("И. Вазов е написал\n„Под игото“?\nA. да\nB. не\nC. може би\n"
                       "D. не знам\nANSWER: A\n"));
  ExpectQuestions(file,
                  {{"И. Вазов е написал „Под игото“?", {"да", "не", "може би", "не знам"}, 'A'}},
                  "initial");
  EXPECT_EQ(Listed(file.notices), "1: въпросът е на 2 реда; събран е в един ред\n");
}

// ---- Round trips through Moodle's formats ----

// What a learner meets in a quiz, and what grades it.
struct Seen {
  std::string title;
  // The order is relied on elsewhere: index 5 is the letter and 6 the points in the Program tests,
  // and points stand last so that the Aiken comparison can stop one field short.
  std::vector<std::array<std::string, 7>> questions;  // text, A-D, letter, points
  // Kept as text, as the loaded quiz has them, so a change in how a number is written shows up as
  // a difference.
  std::string tw, tri;
};

// Loads the file through the quiz's own loader, so two files count as equal here when the loaded
// values agree, whatever their label lines hold. A missing title and an empty one look the same.
Seen SeenIn(const std::string& path) {
  TQuizData data;
  LoadQuizFile(data, {}, path);
  Seen seen{data.Title.value_or(""), {}, data.tw, data.tri};
  for (std::int64_t k = 0; k < data.Questions.Count(); ++k) {
    seen.questions.push_back({data.Questions.At(k), data.AnswersA.At(k), data.AnswersB.At(k),
                              data.AnswersC.At(k), data.AnswersD.At(k), data.Correct.At(k),
                              data.Points.At(k)});
  }
  return seen;
}

TEST(RoundTrip, QuizToMoodleAndBack) {
  TempFolder folder;
  for (const std::string& quiz : {Example(), Data("clean.tmz")}) {
    const Seen before = SeenIn(quiz);
    TQuizData data;
    LoadQuizFile(data, {}, quiz);
    // The exporters take both the loaded quiz and the raw file; the tests pass the two for the
    // same path, so that values and lines belong together.
    const RawFile raw = ReadRawFile(quiz);
    for (const bool gift : {false, true}) {
      const ExportedFile exported = gift ? WriteGift(data, raw, kCommandNames)
                                           : WriteAiken(data, raw, kCommandNames);
      // Fatal, because a refused export has an empty text, and reading that would only report that
      // there are no questions.
      ASSERT_TRUE(exported.refusals.empty()) << quiz << "\n" << Listed(exported.refusals);
      const std::string bytes = Cp1251(exported.text);
      const ExchangeFile file = gift ? ReadGift(bytes) : ReadAiken(bytes);
      ASSERT_TRUE(file.refusals.empty()) << quiz << "\n" << Listed(file.refusals);
      std::vector<std::int32_t> points;
      for (const ExchangeQuestion& question : file.questions) {
        // An Aiken file brings no points, so its questions get 1 here. The vector must have one
        // entry per question, in the same order.
        points.push_back(question.points.value_or(1));
      }
      const std::string back = folder.Write(
          gift ? "back-gift.tmz" : "back-aiken.tmz",
          MakeQuizFile(
              file.questions, points,
              {file.title.value_or("заглавие"), file.tw.value_or(50), file.tri.value_or(90)}));
      const Seen after = SeenIn(back);
      ASSERT_EQ(after.questions.size(), before.questions.size()) << quiz;
      for (std::size_t k = 0; k < before.questions.size(); ++k) {
        // Aiken carries no points: compare all but them.
        for (std::size_t field = 0; field < (gift ? 7u : 6u); ++field) {
          EXPECT_EQ(after.questions[k][field], before.questions[k][field])
              << quiz << (gift ? " GIFT" : " Aiken") << " question " << k << " field " << field;
        }
      }
      if (gift) {
        EXPECT_EQ(after.title, before.title) << quiz;
        EXPECT_EQ(after.tw, before.tw) << quiz;
        EXPECT_EQ(after.tri, before.tri) << quiz;
      }
    }
  }
}

TEST(WriteMoodle, GiftEscapesAndCarriesPointsInComments) {
  TempFolder folder;
  const std::string path = folder.Write(
      "quiz.tmz", Cp1251("x\r\nx\r\nЗнаци\r\nx\r\n1\r\nВъпрос 1:\r\nКолко е {a} = 2 # 3?\r\n"
                         "~1\r\n=2\r\n3:4\r\nC:\\път\r\nD\r\nx\r\n7\r\n\r\nx\r\nx\r\n7\r\nx\r\n"
                         "40\r\nx\r\n85\r\n"));
  TQuizData data;
  LoadQuizFile(data, {}, path);
  const ExportedFile gift = WriteGift(data, ReadRawFile(path), kCommandNames);
  ASSERT_TRUE(gift.refusals.empty()) << Listed(gift.refusals);
  // Characters with a meaning in GIFT get a backslash, and the backslash itself is doubled: answer
  // D, "C:\път", is written "C\:\\път". Each option's own sign stays bare, = for D and ~ for the
  // others, so the answer "~1" becomes "~\~1".
  EXPECT_NE(gift.text.find("// заглавие: Знаци\n// max: 7\n// tw: 40\n// tri: 85\n\n"
                           "// точки: 7\n[plain]Колко е \\{a\\} \\= 2 \\# 3? {\n~\\~1\n~\\=2\n~3\\:4\n"
                           "=C\\:\\\\път\n}\n"),
            std::string::npos)
      << gift.text;
  // Its labels are "x", not those an import writes.
  ASSERT_EQ(gift.lost.size(), 1u);
  EXPECT_NE(gift.lost[0].find("„Въпрос 1:“"), std::string::npos) << gift.lost[0];

  // The example has them, so a GIFT file carries all of it.
  TQuizData example;
  LoadQuizFile(example, {}, Example());
  // Nothing lost is what lets the Program test below expect the whole example back, byte for byte,
  // after a trip through GIFT.
  EXPECT_TRUE(WriteGift(example, ReadRawFile(Example()), kCommandNames).lost.empty());
}

// Texts that Moodle would read otherwise if written bare come back from the
// export as the learner sees them, through the import that reads as Moodle.
TEST(WriteMoodle, TextsComeBackAsTheLearnerSeesThem) {
  static const struct {
    bool gift;
    // Expected back unchanged. A text that itself starts with "[plain]" works because the export
    // puts its own [plain] in front and the reader takes off just one marker.
    const char* question;
    std::array<const char*, 4> answers;
  } cases[] = {
      {true, "Кое е вярно?", {"p -> q", "%5", "%100%х", "%0% от 8"}},
      {true, "[plain]прост", {"[html]a", "[markdown]b", "[moodle]c", "[plain]d"}},
      {true, "<b>получер</b> &amp; <br> текст?", {"<i>a</i>", "&lt;", "a<br>b", "{=~#:}"}},
      {true, "Столицата е {=София ~Пловдив}.", {"=x", "~y", "#z", "\\n"}},
      {true, "// не бележка", {"// a", "::b::", "$CATEGORY: c", "T"}},
      {false, "Answer: малки букви", {"A) a", "ANSWER: B", "<b>", "%100%"}},
      {false, "И. Вазов е написал:", {"[html]a", "b", "c", "d"}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    // Builds the file in the layout described above with B as the right letter, which is why 'B'
    // is expected for each case below.
    std::string question = "x\r\nx\r\nТ\r\nx\r\n1\r\nВъпрос 1:\r\n" + std::string(c.question) + "\r\n";
    for (const char* answer : c.answers) question += std::string(answer) + "\r\n";
    const std::string path = folder.Write(
        "quiz.tmz", Cp1251(question + "B\r\nТочки:\r\n1\r\n\r\nx\r\nx\r\n1\r\nx\r\n50\r\nx\r\n90\r\n"));
    TQuizData data;
    LoadQuizFile(data, {}, path);
    const ExportedFile exported =
        c.gift ? WriteGift(data, ReadRawFile(path), kCommandNames)
               : WriteAiken(data, ReadRawFile(path), kCommandNames);
    ASSERT_TRUE(exported.refusals.empty()) << c.question << "\n" << Listed(exported.refusals);
    const std::string bytes = Cp1251(exported.text);
    const ExchangeFile back = c.gift ? ReadGift(bytes) : ReadAiken(bytes);
    ExpectQuestions(back, {{c.question, c.answers, 'B'}}, exported.text);
    // A notice would mean that the import had to change or drop something, so the export must
    // write a form that reads back without any.
    EXPECT_TRUE(back.notices.empty()) << exported.text << "\n" << Listed(back.notices);
  }
}

TEST(WriteMoodle, RefusesWhatMoodleCouldNotTakeAndSaysWhatIsLost) {
  static const struct {
    const char* name;
    std::string question;  // the ten lines of the one question
    bool gift;
    std::int64_t line;
    const char* phrase;
  } cases[] = {
      {"small letter", "В1:\r\nВъпрос?\r\n1\r\n2\r\n3\r\n4\r\nb\r\nx\r\n1\r\n\r\n", false, 12,
       "не е точно A, B, C или D"},
      {"Cyrillic letter", "В1:\r\nВъпрос?\r\n1\r\n2\r\n3\r\n4\r\nА\r\nx\r\n1\r\n\r\n", true, 12,
       "не е точно A, B, C или D"},
      {"empty answer", "В1:\r\nВъпрос?\r\n1\r\n\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n", true, 9,
       "отговор B е празен"},
      {"empty question", "В1:\r\n \r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n", false, 7,
       "въпросът е празен"},
      {"question like an option", "В1:\r\nA. Въпрос\r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n",
       false, 7, "започва като отговор"},
      {"question like an option without a blank",
       "В1:\r\nE.coli е бактерия\r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n", false, 7, "GIFT"},
      {"question like an answer line",
       "В1:\r\nANSWER: това\r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n", false, 7, "GIFT"},
      {"question of one character", "В1:\r\n ? \r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n",
       false, 7, "по-къси от два знака"},
      {"LF in the question", "В1:\r\nWhat?¶¶Injected? {=x ~y ~z ~w}\r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\n1\r\n\r\n",
       true, 7, "LF"},
      {"LF in an answer", "В1:\r\nВъпрос?\r\n1\r\n2\r\n3\r\na¶ANSWER: D\r\nA\r\nx\r\n1\r\n\r\n",
       false, 11, "LF"},
      {"points not a number", "В1:\r\nВъпрос?\r\n1\r\n2\r\n3\r\n4\r\nA\r\nx\r\nдесет\r\n\r\n", true,
       14, "не са цяло число"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    // A ¶ in a case stands for an LF without a CR, which stays in the line.
    std::string bytes = Cp1251("x\r\nx\r\nТ\r\nx\r\n1\r\n" + c.question +
                               "x\r\nx\r\n1\r\nx\r\n50\r\nx\r\n90\r\n");
    // Must come after the conversion, which would have turned an LF in the text into CR LF and so
    // into a new line. In Windows-1251 the sign ¶ is the byte 0xB6.
    std::replace(bytes.begin(), bytes.end(), '\xB6', '\n');
    const std::string path = folder.Write("quiz.tmz", bytes);
    TQuizData data;
    LoadQuizFile(data, {}, path);
    const ExportedFile exported =
        c.gift ? WriteGift(data, ReadRawFile(path), kCommandNames)
               : WriteAiken(data, ReadRawFile(path), kCommandNames);
    ASSERT_FALSE(exported.refusals.empty()) << c.name;
    EXPECT_EQ(exported.refusals[0].line, c.line) << c.name << "\n" << Listed(exported.refusals);
    EXPECT_NE(exported.refusals[0].message.find(c.phrase), std::string::npos)
        << c.name << "\n"
        << Listed(exported.refusals);
    // As with QuizFileToText, a refusal leaves the text empty, so no half-written export can be
    // saved.
    EXPECT_TRUE(exported.text.empty()) << c.name;
  }

  TQuizData data;
  LoadQuizFile(data, {}, Example());
  const ExportedFile aiken = WriteAiken(data, ReadRawFile(Example()), kCommandNames);
  // Fatal, as the entries are indexed next. The text of the first two is compared in full, down to
  // the option that supplies the value at import; of the third only the presence is checked.
  ASSERT_EQ(aiken.lost.size(), 3u);
  EXPECT_EQ(aiken.lost[0], "заглавието „Обща култура“ (при внасяне: --title)");
  EXPECT_EQ(aiken.lost[1], "точките: всеки въпрос носи „10“ (при внасяне: --points)");

  // A title with an LF would break out of GIFT's comment.
  const std::string path = folder.Write(
      "title.tmz", "x\r\nx\r\nT\nInjected? {=a ~b ~c ~d}\r\nx\r\n1\r\nQ1:\r\nQ?\r\n1\r\n2\r\n"
                   "3\r\n4\r\nA\r\nx\r\n1\r\n\r\nx\r\nx\r\n1\r\nx\r\n50\r\nx\r\n90\r\n");
  LoadQuizFile(data, {}, path);
  const ExportedFile title = WriteGift(data, ReadRawFile(path), kCommandNames);
  ASSERT_EQ(title.refusals.size(), 1u);
  EXPECT_EQ(title.refusals[0].line, 3);
  EXPECT_NE(title.refusals[0].message.find("заглавието съдържа знак LF"), std::string::npos)
      << title.refusals[0].message;
  EXPECT_TRUE(title.text.empty());
}

// ---- The real program ----

// Runs quiz-check in `folder`.
ProgramRun RunProgram(const std::string& folder, const std::vector<std::string>& arguments) {
  // Calls the overload from the test support with the program's path. Relative names among the
  // arguments are resolved in the folder, while those from Data and Example have to be absolute.
  return RunProgram(QUIZ_CHECK_PROGRAM, arguments, In(folder));
}

TEST(Program, ToTextAndBackGivesTheSameFile) {
  TempFolder folder;
  const std::string original = ReadWholeFile(Example());
  // The program works on a copy because this file is later named as both input and output.
  folder.Write("main.tmz", original);
  ProgramRun run = RunProgram(folder.Path(), {"--to-text", "main.tmz", "quiz.txt"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(FileBytes(folder / "quiz.txt").find('\r'), std::string::npos);
  run = RunProgram(folder.Path(), {"--convert", "quiz.txt", "back.tmz"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  // Compares bytes and not loaded values, so labels, line ends and the end of the file have to
  // survive as well.
  EXPECT_EQ(FileBytes(folder / "back.tmz"), original);

  // An existing output is replaced only with --force; the input never.
  run = RunProgram(folder.Path(), {"--to-text", "main.tmz", "quiz.txt"});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_EQ(run.err,
            "quiz-check: quiz.txt: файлът вече съществува; добавете --force, за да бъде заменен\n")
      << Describe(run);
  // Even --force must not let the output replace its own input; the bytes are compared afterwards
  // because the status alone would not show a file that was already overwritten.
  run = RunProgram(folder.Path(), {"--to-text", "main.tmz", "main.tmz", "--force"});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_EQ(FileBytes(folder / "main.tmz"), original);
  run = RunProgram(folder.Path(), {"--to-text", "main.tmz", "quiz.txt", "--force"});
  EXPECT_EQ(run.status, 0) << Describe(run);
}

// Every command that converts a UTF-8 text shows the first 30 characters
// that Windows-1251 lacks and says how many more there are.
TEST(Program, CountsTheCharactersItDoesNotShow) {
  TempFolder folder;
  std::string text;
  // Ten blocks of four check marks make 40 characters that Windows-1251 lacks: 30 are shown and 10
  // counted. One text serves the three commands because the conversion fails before the format
  // matters, so it need not be valid GIFT.
  for (int k = 0; k < 10; ++k) text += "В?\nA. ✓\nB. ✓\nC. ✓\nD. ✓\nANSWER: A\n\n";
  folder.Write("t.txt", text);
  for (const char* command : {"--convert", "--from-aiken", "--from-gift"}) {
    const ProgramRun run = RunProgram(folder.Path(), {command, "t.txt", "o.tmz"});
    EXPECT_EQ(run.status, 2) << command << Describe(run);
    std::size_t shown = 0;
    // Counts the reports by searching again from one byte past the last match. The closing line
    // about the remaining ten does not contain this phrase and is not counted.
    for (std::size_t at = run.err.find("знакът „✓“"); at != std::string::npos;
         at = run.err.find("знакът „✓“", at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, 30u) << command << Describe(run);
    EXPECT_NE(run.err.find("t.txt:52:4: знакът „✓“ (U+2713)"), std::string::npos)
        << command << Describe(run);
    EXPECT_NE(run.err.find("\nt.txt: и още 10 такива знака\n"), std::string::npos)
        << command << Describe(run);
    // The folder still holds just the input, so no output, empty or temporary, was left behind.
    EXPECT_EQ(FileNames(folder.Path()), (std::set<std::string>{"t.txt"})) << command;
  }
}

TEST(Program, RefusalsWriteNothing) {
  static const struct {
    std::vector<std::string> arguments;
    // A part of the message on the error stream. In "check.gift:1:5" the column counts characters,
    // not bytes: the three Cyrillic letters and the blank before the mark take seven bytes in
    // UTF-8 but four columns.
    const char* in_err;
  } cases[] = {
      {{"--to-text", "lone-cr.tmz", "out.txt"}, "lone-cr.tmz:1: редът завършва само с CR"},
      {{"--to-text", "utf8.tmz", "out.txt"}, "вече е текст в UTF-8"},
      {{"--from-aiken", "bad.txt", "out.tmz"}, "bad.txt:1: отговорите са 3"},
      {{"--from-gift", "tf.gift", "out.tmz"}, "tf.gift:1: въпрос „вярно/невярно“"},
      {{"--from-gift", "check.gift", "out.tmz"}, "check.gift:1:5: знакът „✓“ (U+2713)"},
      {{"--to-aiken", "letter.tmz", "out.txt"}, "letter.tmz:12: буквата на верния отговор"},
      {{"--to-gift", "utf8.tmz", "out.txt"}, "utf8.tmz: файлът е текст в UTF-8"},
      {{"--to-aiken", "utf8.tmz", "out.txt"}, "utf8.tmz: файлът е текст в UTF-8"},
      {{"--to-gift", "count.tmz", "out.txt"}, "count.tmz:5: '1<LF>0<0x00>' is not a valid integer value\n"},
      {{"--from-aiken", Data("moodle-aiken.txt"), "out.tmz", "--tw", "90", "--tri", "50"},
       "tw (90) трябва да е по-малко от tri (50)"},
      {{"--from-aiken", Data("moodle-aiken.txt"), "out.tmz", "--title", "Тест ✓"}, "U+2713"},
      {{"--from-aiken", Data("moodle-aiken.txt"), "out.tmz", "--points", "много"}, "--points"},
      {{"--to-gift", "letter.tmz"}, "два файла"},
      {{"--points", "2", "letter.tmz"}, "--points"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that a file one command wrongly wrote cannot hide in the list
    // of names of the next.
    TempFolder folder;
    folder.Write("lone-cr.tmz", "a\rb\r\n");
    // Written without the Cp1251 helper, so its Cyrillic letters stay UTF-8, which is what the
    // three commands given this file have to notice.
    folder.Write("utf8.tmz", "Тест\r\n");
    // The length is given because the count line holds a NUL: four lines of three bytes make 12,
    // then 1, LF, 0 and NUL make 16, and CR LF makes 18. The message shows the two unprintable
    // bytes as <LF> and <0x00>.
    folder.Write("count.tmz", std::string("x\r\nx\r\nT\r\nx\r\n1\n0\0\r\n", 18));
    folder.Write("bad.txt", "Въпрос?\nA. 1\nB. 2\nC. 3\nANSWER: A\n");
    folder.Write("tf.gift", "Земята е кръгла. {T}\n");
    folder.Write("check.gift", "Кое ✓ е вярно? {=1 ~2 ~3 ~4}\n");
    folder.Write("letter.tmz",
                 Cp1251("x\r\nx\r\nТ\r\nx\r\n1\r\nВ1:\r\nВъпрос?\r\n1\r\n2\r\n3\r\n4\r\nb\r\nx\r\n"
                        "1\r\n\r\nx\r\nx\r\n1\r\nx\r\n50\r\nx\r\n90\r\n"));
    // Taken after the inputs are written; the same set of names afterwards means that no output
    // appeared.
    const std::set<std::string> before = FileNames(folder.Path());
    const ProgramRun run = RunProgram(folder.Path(), c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments[0] << Describe(run);
    EXPECT_NE(run.err.find(c.in_err), std::string::npos) << c.arguments[0] << Describe(run);
    EXPECT_EQ(FileNames(folder.Path()), before) << c.arguments[0];
  }
}

TEST(Program, ImportsMoodleFilesIntoQuizFilesThatPassTheCheck) {
  TempFolder folder;
  ProgramRun run =
      RunProgram(folder.Path(), {"--from-aiken", Data("moodle-aiken.txt"), "main.tmz"});
  EXPECT_EQ(run.status, 0) << Describe(run);
  // Without --title the title is the input's file name, less its folder and extension.
  EXPECT_NE(run.out.find("Заглавие: moodle-aiken\n"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("Проблеми: няма"), std::string::npos) << Describe(run);
  Seen seen = SeenIn(folder / "main.tmz");
  ASSERT_EQ(seen.questions.size(), 4u);
  EXPECT_EQ(seen.questions[2][5], "A");
  // Values an Aiken file does not carry and no option gave: 1 point for a question here, 50 for tw
  // and 90 for tri below.
  EXPECT_EQ(seen.questions[2][6], "1");
  EXPECT_EQ(seen.tw, "50");
  EXPECT_EQ(seen.tri, "90");

  run = RunProgram(folder.Path(), {"--from-gift", Data("moodle-gift.txt"), "gift.tmz", "--title",
                                   "География", "--points", "5", "--tw", "40", "--tri", "85"});
  EXPECT_EQ(run.status, 0) << Describe(run);
  // The notices name the file and the line of what was dropped.
  EXPECT_NE(run.err.find(Data("moodle-gift.txt") + ":6: бележка: заглавието „Столица“"),
            std::string::npos)
      << Describe(run);
  seen = SeenIn(folder / "gift.tmz");
  EXPECT_EQ(seen.title, "География");
  ASSERT_EQ(seen.questions.size(), 4u);
  EXPECT_EQ(seen.questions[3][5], "D");
  // The value of --points, checked on the last question; the options for tw and tri must likewise
  // take the place of the defaults seen above.
  EXPECT_EQ(seen.questions[3][6], "5");
  EXPECT_EQ(seen.tw, "40");
  EXPECT_EQ(seen.tri, "85");
}

TEST(Program, ExportsForMoodleAndBackWithThePoints) {
  TempFolder folder;
  ProgramRun run = RunProgram(folder.Path(), {"--to-gift", Example(), "quiz.gift"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  // No options are given: the title, the points, tw and tri have to come from the comments that
  // --to-gift wrote.
  run = RunProgram(folder.Path(), {"--from-gift", "quiz.gift", "main.tmz"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  const Seen before = SeenIn(Example());
  const Seen after = SeenIn(folder / "main.tmz");
  EXPECT_EQ(after.title, before.title);
  EXPECT_EQ(after.questions, before.questions);
  // The example's other lines are those an import writes: all of it is back.
  EXPECT_EQ(FileBytes(folder / "main.tmz"), ReadWholeFile(Example()));

  run = RunProgram(folder.Path(), {"--to-aiken", Example(), "quiz.txt"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  // What Aiken cannot hold is listed on the error stream, yet the export succeeds with status 0; a
  // loss is not a refusal.
  EXPECT_NE(run.err.find("Aiken няма място за:\n  - заглавието „Обща култура“"), std::string::npos)
      << Describe(run);
  // The options put back what Aiken lost, with the example's own values: 10 points a question, its
  // title, tw 40 and tri 85. Should the example change, these have to change with it or the byte
  // comparison at the end fails.
  run = RunProgram(folder.Path(), {"--from-aiken", "quiz.txt", "aiken.tmz", "--points", "10",
                                   "--title", "Обща култура", "--tw", "40", "--tri", "85"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(SeenIn(folder / "aiken.tmz").questions, before.questions);
  EXPECT_EQ(FileBytes(folder / "aiken.tmz"), ReadWholeFile(Example()));
}

}  // namespace
}  // namespace quiz
