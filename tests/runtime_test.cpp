// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts, the Windows-1251 and UTF-8 mappings and the text-file line rules.
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdint>
#ifndef _WIN32
#include <iconv.h>
#endif
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/LargeArray.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "runtime/Utf8.h"
#include "tests/support/FailureOf.h"

namespace quiz {
namespace {

// Checks the runtime's conversions between text and numbers, its two character encodings, its
// line-end search and chunked reading, its growable array and the messages for failed file access.
// The tests mostly run a table of cases through one or two functions and stream the case into the
// assertion, so that a failure names its input. FailureOf turns a raised Failure into its message
// and gives nothing when none was raised, so an expected message also proves that the call failed.
// ReadLines joins TextData, FindCrs and LineEndAt to turn raw bytes into lines. Tests build their
// own data; the one that changes LC_ALL puts it back.
TEST(IntegerText, AcceptsTheGrammar) {
  // Hexadecimal texts fill all 32 bits and are then taken as signed, so "$FFFFFFFF" is -1 and
  // "$80000000" is INT_MIN. Leading zeros do not count towards the width: "0x000000001" has nine
  // digits and still gives 1.
  static const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},           {"42", 42},           {"+42", 42},          {"-42", -42},
      {"   7", 7},        {"007", 7},           {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},                 {"$1F", 31},          {"x1f", 31},
      {"X1F", 31},        {"0x1F", 31},         {"0X1f", 31},         {"  $a", 10},
      {"$FFFFFFFF", -1},  {"$80000000", INT_MIN},                     {"0x000000001", 1},
      {"-0", 0},
  };
  for (const auto& c : cases) {
    // The optional form and the raising form are checked on the same text, so the two cannot drift
    // apart in what they accept.
    EXPECT_EQ(TryIntegerText(c.text), std::optional<std::int32_t>(c.value)) << c.text;
    EXPECT_EQ(IntegerText(c.text), c.value) << c.text;
  }
}

TEST(IntegerText, RejectsEverythingElse) {
  // Spaces may lead but not trail, a tab is no space, and a sign does not go together with a
  // hexadecimal prefix. 2147483648 is one past INT_MAX and "$100000000" needs 33 bits. The last
  // text is a digit outside ASCII, which must not count as a digit.
  static const char* const cases[] = {
      "",         " ",          "3 ",       "\t3",      "3\r",        "2147483648",
      "-2147483649",            "$100000000",           "99999999999999999999999",
      "+",        "-",          "$",        "0x",       "x",          "-$1",
      "+0x1",     "$-1",        "$+1",      "0x 1",     "- 5",        "1.0",
      "1e3",      "1,000",      "0b1",      "$G",       "12a",        "٣",
  };
  for (const char* text : cases) {
    EXPECT_EQ(TryIntegerText(text), std::nullopt) << "'" << text << "'";
    EXPECT_EQ(FailureOf([&] { IntegerText(text); }),
              "'" + std::string(text) + "' is not a valid integer value")
        << "'" << text << "'";
  }
}

TEST(IntegerText, NamesATextWithANulByteWhole) {
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold "1", which is a valid integer and would raise nothing.
  const std::string text("1\0", 2);
  EXPECT_EQ(FailureOf([&] { IntegerText(text); }), "'" + text + "' is not a valid integer value");
}

// A message quotes at most 4095 characters of the text, then "…"; a
// character of several bytes is never cut.
TEST(IntegerText, QuotesAtMost4095CharactersOfALongText) {
  const std::string d = "\xD0\xB4";  // "д", two bytes
  // Repeats a text of several bytes, which the count-and-character constructor of std::string
  // cannot do.
  auto times = [](const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
  };
  // The limit counts characters, not bytes: 5000 two-byte letters are 10000 bytes, and the quote
  // keeps 4095 of them, 8190 bytes. In the last case the stray byte uses up none of the limit, so
  // 4096 bytes stay and only the "y" is cut.
  static const struct {
    const char* name;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"4095 characters, whole", std::string(4095, 'x'), std::string(4095, 'x')},
      {"4096 characters, cut", std::string(4096, 'x'), std::string(4095, 'x') + "…"},
      {"a megabyte, cut", std::string(1 << 20, '7'), std::string(4095, '7') + "…"},
      {"two-byte characters", times(d, 5000), times(d, 4095) + "…"},
      {"a stray continuation byte is no character of its own",
       "\x80" + std::string(4095, 'x') + "y", "\x80" + std::string(4095, 'x') + "…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { IntegerText(c.text); }),
              "'" + c.quoted + "' is not a valid integer value")
        << c.name;
    // Real numbers share the quoting rule and differ only in the wording. The megabyte of sevens
    // has the form of a number but lies far beyond the range of a double, so it is refused too.
    EXPECT_EQ(FailureOf([&] { RealText(c.text, '.'); }),
              "'" + c.quoted + "' is not a valid floating point value")
        << c.name;
  }
}

TEST(RealText, AcceptsTheGrammarWithEitherSeparator) {
  // Unlike integers, real texts may have trailing spaces as well. Digits may be missing on either
  // side of the separator, and even on both: "." is 0. A zero with a huge exponent is still 0, not
  // an overflow.
  static const struct {
    const char* text;  // written with "." for the separator
    double value;
  } cases[] = {
      {"100", 100},    {"12.5", 12.5}, {" 12.5 ", 12.5}, {"+1", 1},       {"-0.25", -0.25},
      {".5", 0.5},     {"5.", 5},      {".", 0},         {"1e3", 1000},   {"1E+3", 1000},
      {"2.5e-1", 0.25}, {"1e308", 1e308}, {"0e99999", 0},
  };
  for (char separator : {'.', ','}) {
    for (const auto& c : cases) {
      std::string text = c.text;
      // Each text is tried with both separators, so "12.5" is read as "12,5" in the second round.
      for (char& ch : text) {
        if (ch == '.') ch = separator;
      }
      EXPECT_EQ(TryRealText(text, separator), std::optional<double>(c.value))
          << text << " with " << separator;
    }
  }
}

TEST(RealText, RejectsEverythingElse) {
  // Only the separator passed in counts, so "12,5" fails with a full stop and "12.5" with a comma.
  // "0x10", "inf" and "nan" are refused although the C library's strtod takes them. "1e309" is
  // beyond the largest double, about 1.8e308, and is refused rather than turned into infinity.
  static const struct {
    const char* text;
    char separator;
  } cases[] = {
      {"", '.'},      {"  ", '.'},      {"12,5", '.'},  {"12.5", ','},   {"1.2.3", '.'},
      {"e5", '.'},    {"1e", '.'},      {"1e+", '.'},   {"--1", '.'},    {"1 000", '.'},
      {"0x10", '.'},  {"inf", '.'},     {"nan", '.'},   {"1e309", '.'},  {"-1e400", '.'},
      {"1\t", '.'},   {"\t1", '.'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryRealText(c.text, c.separator), std::nullopt) << "'" << c.text << "'";
    EXPECT_EQ(FailureOf([&] { RealText(c.text, c.separator); }),
              "'" + std::string(c.text) + "' is not a valid floating point value")
        << "'" << c.text << "'";
  }
}

TEST(DecimalText, WritesDigitsAndMinusOnly) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(25), "25");
  EXPECT_EQ(DecimalText(-3), "-3");
  EXPECT_EQ(DecimalText(INT_MIN), "-2147483648");
  // The smallest 64-bit value has no positive counterpart in its type, so a conversion that simply
  // negated it first would overflow.
  EXPECT_EQ(DecimalText(INT64_MIN), "-9223372036854775808");
  for (std::int32_t value : {INT_MIN, -1, 0, 1, 2147483647}) {
    // What DecimalText writes, IntegerText must read back, at both ends of the 32-bit range too.
    EXPECT_EQ(IntegerText(DecimalText(value)), value);
  }
}

// Windows' regional settings: windows_system_test. Linux's from here on to
// Cp1251 need the C library's locales and iconv.
#ifndef _WIN32
TEST(UserDecimalSeparator, IsTheFullStopWithoutRegionalSettings) {
  const char* saved = std::getenv("LC_ALL");
  // The value is copied before setenv, which may invalidate the text that getenv points to.
  // Afterwards `saved` only tells whether the variable was set at all.
  const std::string saved_value = saved != nullptr ? saved : "";
  setenv("LC_ALL", "C", 1);
  // An EXPECT rather than an ASSERT, so that a failure still goes on to restore the variable for
  // the tests that follow in this process.
  EXPECT_EQ(UserDecimalSeparator(), '.');
  // An unset variable is removed again instead of being set to an empty text, which would be a
  // different environment.
  if (saved != nullptr) setenv("LC_ALL", saved_value.c_str(), 1);
  else unsetenv("LC_ALL");
}

// Every byte decodes as the C library's own Windows-1251 table has it, but
// for 0x98, which the code page leaves unassigned; and encodes back.
TEST(Cp1251, DecodesLikeTheSystemTableAndRoundTrips) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t system = iconv_open("UTF-8", "CP1251");
  ASSERT_NE(system, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0; byte < 256; ++byte) {
    const std::string ours = DecodeCp1251(std::string(1, static_cast<char>(byte)));
    if (byte != 0x98) {
      char in[1] = {static_cast<char>(byte)};
      char out[8] = {};
      char* in_ptr = in;
      char* out_ptr = out;
      // iconv moves both pointers and lowers both counts as it converts, so afterwards `out_ptr`
      // marks the end of the output.
      std::size_t in_left = 1, out_left = sizeof out;
      ASSERT_NE(iconv(system, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1))
          << byte;
      EXPECT_EQ(ours, std::string(out, out_ptr)) << "byte " << byte;
    } else {
      // The unassigned byte becomes the code point of the same number, U+0098, which is C2 98 in
      // UTF-8. That keeps the round trip free of loss for all 256 bytes.
      EXPECT_EQ(ours, "\xC2\x98");
    }
    // Decode the character again to find its code, then encode it back.
    const auto character = ReadUtf8Character(ours, 0);
    // Stops here when nothing was read, because the lines below use the character.
    ASSERT_TRUE(character.has_value()) << "byte " << byte;
    EXPECT_EQ(character->length, ours.size()) << "byte " << byte;
    EXPECT_EQ(EncodeCp1251(character->code),
              std::optional<unsigned char>(static_cast<unsigned char>(byte)))
        << "byte " << byte;
  }
  iconv_close(system);
  // A character that the code page lacks gives nothing, not a substitute such as a question mark.
  EXPECT_EQ(EncodeCp1251(U'中'), std::nullopt);
  EXPECT_EQ(DecodeCp1251("\xD2\xE5\xF1\xF2"), "Тест");
}

#endif  // !_WIN32

TEST(Utf8, ReadsWellFormedCharactersOnly) {
  // The refused texts cover separate rules: a lone lead or continuation byte, overlong forms (C0
  // 80, E0 80 AF), a surrogate (ED A0 80 would be U+D800), a value past U+10FFFF (F4 90 80 80), a
  // byte that never occurs (FF), a sequence cut short, and a lead byte followed by a plain letter.
  static const struct {
    const char* bytes;
    std::optional<char32_t> code;  // of the first character
  } cases[] = {
      {"A", U'A'},          {"\xD0\x90", U'А'},   {"\xE2\x80\x9E", U'„'},
      {"\xF0\x9F\x98\x80", U'\U0001F600'},         {"\xD0", std::nullopt},
      {"\x90", std::nullopt},                      {"\xC0\x80", std::nullopt},
      {"\xE0\x80\xAF", std::nullopt},              {"\xED\xA0\x80", std::nullopt},
      {"\xF4\x90\x80\x80", std::nullopt},          {"\xFF", std::nullopt},
      {"\xE2\x80", std::nullopt},                  {"\xD0\x41", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto character = ReadUtf8Character(c.bytes, 0);
    ASSERT_EQ(character.has_value(), c.code.has_value()) << testing::PrintToString(c.bytes);
    if (character) {
      EXPECT_EQ(character->code, *c.code) << testing::PrintToString(c.bytes);
      // Each accepted case holds exactly one character, so its length is that of the whole text,
      // and encoding the code must give the same bytes back.
      EXPECT_EQ(character->length, std::string(c.bytes).size()) << testing::PrintToString(c.bytes);
      EXPECT_EQ(Utf8Text(character->code), c.bytes) << testing::PrintToString(c.bytes);
    }
  }
  EXPECT_EQ(CodePointText(U'✓'), "U+2713");
  EXPECT_EQ(CodePointText(U'\U0001F600'), "U+1F600");
}

TEST(Utf8, TellsUtf8LinesFromWindows1251Lines) {
  // Being well formed is not enough: ASCII alone gives false, and so does C2 84 alone, which
  // decodes to the control U+0084. One valid pair does not decide either: after C2 84, the byte CF
  // lacks its continuation, so the line is taken as Windows-1251.
  static const struct {
    const char* line;
    bool utf8;
  } cases[] = {
      {"Коя е столицата?", true},            // as UTF-8
      {"\xCA\xEE\xFF \xE5", false},           // "Коя е" in Windows-1251
      {"Plain ASCII", false},                 // the same in both
      {"", false},
      {"\xC2\x84\xCF\xEE\xE4", false},        // "В„Под" in Windows-1251
      {"\xC2\x84", false},                    // "В„": would be a C1 control
      {"\xE2\x80\x9E\xD0\x9F\xD0\xBE\xD0\xB4\xE2\x80\x9C", true},  // „Под“
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeUtf8(c.line), c.utf8) << testing::PrintToString(c.line);
  }
}

// A text file's data read through TextData in chunks of `chunk` bytes, then
// split into its first `count` lines with FindCrs, one line end at a time.
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t chunk, int count) {
  MemorySource source(bytes, chunk);
  TextData text;
  while (text.ReadMore(source)) {
  }
  EXPECT_TRUE(text.Ended());
  const std::string_view data = text.View();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (int i = 0; i < count; ++i) {
    const CrSearch cr = FindCrs(data, start, 1);
    // With no CR left, `cr.at` is the size of the data, so the line is all that remains. The bytes
    // are copied because the view ends with `text`.
    lines.emplace_back(data.substr(start, cr.at - start));
    // The next line starts after the CR and at most one LF. In "a\r\n\nb\r" the first CR is at 1
    // and the next line starts at 3, which gives "\nb". Once no CR is found, the start stays at
    // the end and further lines are empty.
    start = cr.found == 1 ? LineEndAt(data, cr.at).next : data.size();
  }
  return lines;
}

TEST(TextData, FollowsTheLineRulesWhereverChunksEnd) {
  using Lines = std::vector<std::string>;
  // Only a CR ends a line; a LF without one before it is ordinary text. The literal "\x1A" "c" is
  // in two parts because a hexadecimal escape would take the "c" as another digit.
  static const struct {
    const char* name;
    std::string bytes;
    Lines lines;  // the first four lines read
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b", "", ""}},
      {"bare CR", "a\rb\rc", {"a", "b", "c", ""}},
      {"LF only is one line", "a\nb\nc\n", {"a\nb\nc\n", "", "", ""}},
      {"LF before CR stays", "a\n\r\nb", {"a\n", "b", "", ""}},
      {"only one LF is eaten", "a\r\n\nb\r", {"a", "\nb", "", ""}},
      {"CR CR is an empty line", "a\r\rb", {"a", "", "b", ""}},
      {"Ctrl-Z ends the data", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b", "", ""}},
      {"Ctrl-Z right after CR", "a\r\x1A\nb", {"a", "", "", ""}},
      {"empty file", "", {"", "", "", ""}},
      {"byte-order mark is text", "\xEF\xBB\xBFx\r\ny", {"\xEF\xBB\xBFx", "y", "", ""}},
      {"NUL is text", std::string("a\0b\r\n", 5), {std::string("a\0b", 3), "", "", ""}},
      // Line ends are found 64 bytes at a time.
      {"long lines across 64-byte words",
       std::string(63, 'x') + "\r\n" + std::string(64, 'y') + "\r" + std::string(130, 'z'),
       {std::string(63, 'x'), std::string(64, 'y'), std::string(130, 'z'), ""}},
      {"Ctrl-Z in a later word", std::string(70, 'a') + "\r\n" + std::string(60, 'b') + "\x1A\r\nc",
       {std::string(70, 'a'), std::string(60, 'b'), "", ""}},
  };
  for (const auto& c : cases) {
    // Chunks of one byte part every CR from its LF, 64 matches the width of the search, and 4096
    // takes each case in one piece.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64},
                              std::size_t{100}, std::size_t{4096}}) {
      EXPECT_EQ(ReadLines(c.bytes, chunk, 4), c.lines) << c.name << ", chunks of " << chunk;
    }
  }
}

TEST(FindCrs, FindsTheCountedLineEndOrSaysHowManyThereWere) {
  // CRs at 0, 5, 63, 64, 65, 127 and 200 of 230 bytes.
  std::string data(230, 'x');
  for (std::size_t at : {0, 5, 63, 64, 65, 127, 200}) data[at] = '\r';
  // `from` itself is included in the search, and `at` is the place of the last CR counted. When
  // there are too few, `at` is the size and `found` tells how many there were: from 66, only 127
  // and 200 remain, so a count of 100 gives 230 and 2.
  static const struct {
    std::size_t from;
    std::uint64_t count;
    std::size_t at;
    std::uint64_t found;
  } cases[] = {
      {0, 1, 0, 1},      {1, 1, 5, 1},      {0, 3, 63, 3},     {0, 4, 64, 4},
      {6, 2, 64, 2},     {64, 3, 127, 3},   {0, 7, 200, 7},    {0, 8, 230, 7},
      {128, 1, 200, 1},  {201, 1, 230, 0},  {230, 1, 230, 0},  {66, 100, 230, 2},
  };
  for (const auto& c : cases) {
    const CrSearch found = FindCrs(data, c.from, c.count);
    EXPECT_EQ(found.at, c.at) << "from " << c.from << ", count " << c.count;
    EXPECT_EQ(found.found, c.found) << "from " << c.from << ", count " << c.count;
  }
}

// Every byte a CR, and CRs among other bytes, in lengths around the 16 and
// 32 bytes counted at once and past the 255 rounds after which the counts
// are summed.
TEST(CountCrs, CountsAsManyAsThereAre) {
  // 4080 is 255 rounds of 16 bytes and 8160 is 255 rounds of 32; 4096 and 8192 go just past them.
  for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 100, 4080, 4096, 8160, 8192, 20000}) {
    // The second pattern is seven bytes long, so its CRs shift against the 16-byte and 32-byte
    // blocks. Its Ctrl-Z does not stop the counting.
    for (const char* pattern : {"\r", "ab\rc\r\n\x1A"}) {
      std::string data;
      while (data.size() < size) data += pattern;
      data.resize(size);
      const auto expected = static_cast<std::uint64_t>(std::count(data.begin(), data.end(), '\r'));
      EXPECT_EQ(CountCrs(data), expected) << size << " bytes of " << testing::PrintToString(pattern);
      // The variant without AVX2 is called directly, so that it is tested also on processors where
      // the other might be chosen.
      EXPECT_EQ(CountCrsWithoutAvx2(data), expected)
          << size << " bytes of " << testing::PrintToString(pattern);
    }
  }
}

// Counted as the text comes in, in pieces that end anywhere, every line end
// is found where it is: in order, backwards, and far apart.
TEST(LineEnds, FindsEveryLineEndCountedWhereverThePiecesEnd) {
  std::string text;
  // Line lengths run from 0 to 96 and start over, so the CRs lie 2 to 98 bytes apart and fall at
  // varying places in the blocks.
  for (int line = 0; text.size() < 20000; ++line) text += std::string(line % 97, 'x') + "\r\n";
  std::vector<std::size_t> crs;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r') crs.push_back(at);
  }
  for (std::size_t piece : {std::size_t{1}, std::size_t{1000}, std::size_t{4096}, text.size()}) {
    LineEnds ends;
    for (std::size_t end = piece; end < text.size() + piece; end += piece) {
      // Each call passes the whole text so far, not just the new piece, and bytes seen before must
      // not be counted twice. The last piece is clipped: with 2500 bytes and pieces of 1000, the
      // calls would cover 1000, 2000 and 2500.
      ends.Count(std::string_view(text).substr(0, std::min(end, text.size())));
    }
    ASSERT_EQ(ends.Counted(), crs.size()) << "pieces of " << piece;
    std::vector<std::size_t> order;
    for (std::size_t n = 1; n <= crs.size(); ++n) order.push_back(n);
    for (std::size_t n = crs.size(); n >= 1; --n) order.push_back(n);
    for (std::size_t n = 1; n <= crs.size(); n += 37) order.push_back(n);
    std::size_t wrong = 0;
    // Line ends are numbered from 1 and `crs` from 0. Misses are added up, so that a broken search
    // reports one number instead of hundreds of failures.
    for (std::size_t n : order) wrong += ends.Find(text, n) != crs[n - 1];
    EXPECT_EQ(wrong, 0u) << "pieces of " << piece;
  }
}

TEST(TextData, DropsChunksWithoutALineEndPastTheCut) {
  // An endless first line, then a second: chunks of 4 bytes.
  const std::string bytes = "ab" + std::string(40, 'x') + "\r\nend\x1A" + "after";
  MemorySource source(bytes, 4);
  TextData text;
  // The CR is at byte 42. The chunks up to byte 8 stay, the later ones without a CR go, and the
  // chunk of bytes 40 to 43 brings "xx\r\n", hence eight x in the result. The search comes first,
  // so no chunk after the CR is read with the cut.
  while (text.View().find('\r') == std::string_view::npos && text.ReadMore(source, 8)) {
  }
  while (text.ReadMore(source)) {
  }
  // Kept: the chunks up to byte 8, then the one with the CR and the rest up
  // to the Ctrl-Z.
  EXPECT_EQ(text.View(), "ab" + std::string(8, 'x') + "\r\nend");
  EXPECT_TRUE(text.Ended());
}

TEST(TextData, ReportsAReadErrorAndKeepsWhatWasRead) {
  // The source hands out five bytes, exactly the first line, and fails at the next read.
  MemorySource source("one\r\ntwo\r\n", 5, 5);
  TextData text;
  EXPECT_TRUE(text.ReadMore(source));
  EXPECT_EQ(FailureOf([&] { text.ReadMore(source); }), "I/O error " + std::to_string(EIO));
  EXPECT_EQ(text.View(), "one\r\n");
  // An error is not the end of the data, so a caller can tell a broken read from a complete one.
  EXPECT_FALSE(text.Ended());
}

TEST(TextData, SharesBytesGivenInMemoryUpToTheirCtrlZ) {
  const auto bytes = std::make_shared<const std::string>("a\r\nb\x1A" "c");
  const TextData text(bytes);
  EXPECT_TRUE(text.Ended());
  EXPECT_EQ(text.View(), "a\r\nb");
  // The same address proves that the view lies in the caller's bytes and nothing was copied.
  EXPECT_EQ(text.View().data(), bytes->data());
}

// Across the size where an array moves from the heap to huge pages, values
// stay where they were, values written in place are taken in, copies are
// whole and independent, and a cleared array is empty.
TEST(LargeArray, KeepsItsValuesAsItGrowsPastTheHeap) {
  // The block size is in bytes and a value takes four, so dividing by 4 gives the number of values
  // that fill a block.
  static const struct {
    std::size_t count;  // values appended one run at a time
    std::size_t run;
  } cases[] = {
      {0, 1},
      {10, 1},
      {large_array::kLargeBlock / 4 - 1, 4096},  // just below the huge pages
      {large_array::kLargeBlock / 4 + 1, 4096},  // just past them
      {3 * large_array::kLargeBlock / 4, 100000},  // moved between huge blocks
  };
  for (const auto& c : cases) {
    LargeArray<std::uint32_t> values;
    std::vector<std::uint32_t> run;
    for (std::size_t done = 0; done < c.count; done += run.size()) {
      run.clear();
      for (std::size_t i = done; i < std::min(c.count, done + c.run); ++i) {
        // The multiplier is odd, so different indexes below 2^32 give different values, and a
        // value moved to the wrong place shows up.
        run.push_back(static_cast<std::uint32_t>(i * 2654435761u));
      }
      values.Append(run.data(), run.size());
    }
    ASSERT_EQ(values.size(), c.count) << c.count;
    LargeArray<std::uint32_t> copy = values;
    // Reserve has to come first: it makes the room that Room points to, and only Extend then
    // counts the values written there. The copy was taken before this and must keep its old size.
    values.Reserve(c.count + 3);  // three values written in place
    std::fill_n(values.Room(), 3, 7u);
    values.Extend(3);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
      const auto expected = static_cast<std::uint32_t>(i * 2654435761u);
      wrong += values[i] != expected || copy[i] != expected;
    }
    EXPECT_EQ(wrong, 0u) << c.count;
    EXPECT_EQ(copy.size(), c.count) << c.count;
    EXPECT_EQ(values.size(), c.count + 3) << c.count;
    EXPECT_EQ(values[c.count + 2], 7u) << c.count;
    LargeArray<std::uint32_t> moved = std::move(copy);
    EXPECT_EQ(moved.size(), c.count) << c.count;
    values.Clear();
    EXPECT_EQ(values.size(), 0u) << c.count;
    // The memory is given back too, unlike with std::vector, whose clear keeps its capacity.
    EXPECT_EQ(values.capacity(), 0u) << c.count;
  }
}

// Linux's error numbers; Windows' are in windows_system_test.
#ifndef _WIN32
TEST(IoErrorMessage, MapsSystemErrorsByMeaning) {
  EXPECT_EQ(IoErrorMessage(ENOENT), "File not found");
  EXPECT_EQ(IoErrorMessage(EACCES), "File access denied");
  EXPECT_EQ(IoErrorMessage(EPERM), "File access denied");
  EXPECT_EQ(IoErrorMessage(EISDIR), "File access denied");
  EXPECT_EQ(IoErrorMessage(EMFILE), "Too many open files");
  EXPECT_EQ(IoErrorMessage(ENFILE), "Too many open files");
  EXPECT_EQ(IoErrorMessage(ENAMETOOLONG), "Invalid filename");
  // An error without a phrase of its own is reported by its number.
  EXPECT_EQ(IoErrorMessage(EIO), "I/O error " + std::to_string(EIO));
}

#endif  // !_WIN32

TEST(OpenFileSource, ReportsMissingFilesAndFolders) {
  // On Linux a plain read-only open of a folder succeeds, so the second case needs the folder to
  // be noticed before any reading. The name of 5000 letters is longer than Linux allows for a
  // path.
  static const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {QUIZ_TEST_DATA "/no-such-file.tmz", "File not found"},
      {QUIZ_TEST_DATA, "File access denied"},
#ifndef _WIN32
      {std::string(5000, 'n'), "Invalid filename"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { OpenFileSource(c.path); }), c.message) << c.path;
  }
}

}  // namespace
}  // namespace quiz
