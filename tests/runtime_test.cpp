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

// Pins down the low-level rules the program's texts depend on: which numbers are accepted, how
// Windows-1251 and UTF-8 map to each other, and where a line of a text file ends. Most tests run a
// table of inputs through a function and compare the result or, by way of FailureOf, the exact
// failure message. Reader tests repeat their inputs with different chunk sizes, since a chunk
// border must not change a line. The array tests check that values survive growth, copying and
// moves between blocks of memory.
TEST(IntegerText, AcceptsTheGrammar) {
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
    EXPECT_EQ(TryIntegerText(c.text), std::optional<std::int32_t>(c.value)) << c.text;
    EXPECT_EQ(IntegerText(c.text), c.value) << c.text;
  }
}

// Several cases sit one step outside the accepted range: 2147483648 and -2147483649 miss 32 bits
// by one, and $100000000 needs a 33rd bit. Others show that a leading space is allowed but a
// trailing space or a tab is not, and that a hexadecimal number takes no sign on either side of
// its prefix.
TEST(IntegerText, RejectsEverythingElse) {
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
  // The length is given because a string built from the literal alone would stop at the NUL and
  // lose it.
  const std::string text("1\0", 2);
  EXPECT_EQ(FailureOf([&] { IntegerText(text); }), "'" + text + "' is not a valid integer value");
}

// A message quotes at most 4095 characters of the text, then "…"; a
// character of several bytes is never cut.
TEST(IntegerText, QuotesAtMost4095CharactersOfALongText) {
  const std::string d = "\xD0\xB4";  // "д", two bytes
  // The string constructor can repeat only a single char, so a character of two bytes needs this
  // helper.
  auto times = [](const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
  };
  // In the last case the kept part is 4096 bytes long but counts as 4095 characters: the stray
  // \x80 adds nothing to the count, the 4095 x's fill it, and the y is cut.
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
    // The same texts must fail here too. The megabyte of sevens is well formed as a number but far
    // beyond the largest double, just as it is beyond 32 bits above.
    EXPECT_EQ(FailureOf([&] { RealText(c.text, '.'); }),
              "'" + c.quoted + "' is not a valid floating point value")
        << c.name;
  }
}

TEST(RealText, AcceptsTheGrammarWithEitherSeparator) {
  static const struct {
    // Unlike an integer, a real number may have spaces on both sides. A lone separator counts as
    // 0, and 0e99999 is 0 because a zero stays zero whatever its exponent.
    const char* text;  // written with "." for the separator
    double value;
  } cases[] = {
      {"100", 100},    {"12.5", 12.5}, {" 12.5 ", 12.5}, {"+1", 1},       {"-0.25", -0.25},
      {".5", 0.5},     {"5.", 5},      {".", 0},         {"1e3", 1000},   {"1E+3", 1000},
      {"2.5e-1", 0.25}, {"1e308", 1e308}, {"0e99999", 0},
  };
  // Each case runs once per separator: "12.5" is tried as it is and then as "12,5". Values are
  // compared exactly, so 1e308 must come out as the same double the compiler makes of it.
  for (char separator : {'.', ','}) {
    for (const auto& c : cases) {
      std::string text = c.text;
      for (char& ch : text) {
        if (ch == '.') ch = separator;
      }
      EXPECT_EQ(TryRealText(text, separator), std::optional<double>(c.value))
          << text << " with " << separator;
    }
  }
}

// The separator must be the one asked for: "12,5" fails with a full stop and "12.5" with a comma.
// The forms 0x10, inf and nan, which the C library's strtod would take, are refused, and so is
// 1e309, since the largest double is about 1.8e308.
TEST(RealText, RejectsEverythingElse) {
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
  // The lowest value has no positive counterpart in 64 bits, so negating it before writing the
  // digits would overflow.
  EXPECT_EQ(DecimalText(INT64_MIN), "-9223372036854775808");
  // What is written must also be accepted by IntegerText and give the same value, at both ends of
  // the 32-bit range and around zero.
  for (std::int32_t value : {INT_MIN, -1, 0, 1, 2147483647}) {
    EXPECT_EQ(IntegerText(DecimalText(value)), value);
  }
}

// Windows' regional settings: windows_system_test. Linux's from here on to
// Cp1251 need the C library's locales and iconv.
#ifndef _WIN32
TEST(UserDecimalSeparator, IsTheFullStopWithoutRegionalSettings) {
  const char* saved = std::getenv("LC_ALL");
  // Copied before the variable is changed, because the pointer from getenv may not survive the
  // setenv call.
  const std::string saved_value = saved != nullptr ? saved : "";
  // LC_ALL outranks LANG and the separate LC_ variables, so this fixes the result whatever the
  // machine is set to.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UserDecimalSeparator(), '.');
  // The environment belongs to the whole process, so it is put back for the tests that follow. A
  // variable that was unset is removed again instead of being left empty.
  if (saved != nullptr) setenv("LC_ALL", saved_value.c_str(), 1);
  else unsetenv("LC_ALL");
}

// Every byte decodes as the C library's own Windows-1251 table has it, but
// for 0x98, which the code page leaves unassigned; and encodes back.
TEST(Cp1251, DecodesLikeTheSystemTableAndRoundTrips) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t system = iconv_open("UTF-8", "CP1251");
  // Failure is reported as -1 cast to the handle type, not as a null pointer.
  ASSERT_NE(system, reinterpret_cast<iconv_t>(-1));
  // The counter is an int because an unsigned char could not reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string ours = DecodeCp1251(std::string(1, static_cast<char>(byte)));
    if (byte != 0x98) {
      char in[1] = {static_cast<char>(byte)};
      char out[8] = {};
      char* in_ptr = in;
      char* out_ptr = out;
      // iconv moves both pointers forward and lowers both counts, so they are set up afresh for
      // each byte. Afterwards out_ptr marks the end of what was written.
      std::size_t in_left = 1, out_left = sizeof out;
      ASSERT_NE(iconv(system, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1))
          << byte;
      // Built from a range, not from a C string, so that byte 0 gives a string of one NUL and not
      // an empty one.
      EXPECT_EQ(ours, std::string(out, out_ptr)) << "byte " << byte;
    } else {
      // The unassigned byte becomes the control character with the same number, U+0098, which is
      // C2 98 in UTF-8. That keeps the mapping reversible for all 256 bytes.
      EXPECT_EQ(ours, "\xC2\x98");
    }
    // Decode the character again to find its code, then encode it back.
    const auto character = ReadUtf8Character(ours, 0);
    ASSERT_TRUE(character.has_value()) << "byte " << byte;
    // The character must take up the whole decoded text, which shows that one byte gives exactly
    // one character.
    EXPECT_EQ(character->length, ours.size()) << "byte " << byte;
    EXPECT_EQ(EncodeCp1251(character->code),
              std::optional<unsigned char>(static_cast<unsigned char>(byte)))
        << "byte " << byte;
  }
  iconv_close(system);
  EXPECT_EQ(EncodeCp1251(U'中'), std::nullopt);
  EXPECT_EQ(DecodeCp1251("\xD2\xE5\xF1\xF2"), "Тест");
}

#endif  // !_WIN32

// The refused sequences cover the separate ways to be malformed: C0 80 and E0 80 AF are longer
// than their characters need, ED A0 80 is a surrogate, and F4 90 80 80 lies just past U+10FFFF.
// The rest are cut short, start with a byte that cannot start a character, or continue with one
// that cannot continue it.
TEST(Utf8, ReadsWellFormedCharactersOnly) {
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
    // Checked first and fatally, so that the branch below runs only when a character was both
    // expected and found.
    ASSERT_EQ(character.has_value(), c.code.has_value()) << testing::PrintToString(c.bytes);
    if (character) {
      EXPECT_EQ(character->code, *c.code) << testing::PrintToString(c.bytes);
      EXPECT_EQ(character->length, std::string(c.bytes).size()) << testing::PrintToString(c.bytes);
      EXPECT_EQ(Utf8Text(character->code), c.bytes) << testing::PrintToString(c.bytes);
    }
  }
  // The code is written in hexadecimal at its own length, here four digits and then five.
  EXPECT_EQ(CodePointText(U'✓'), "U+2713");
  EXPECT_EQ(CodePointText(U'\U0001F600'), "U+1F600");
}

TEST(Utf8, TellsUtf8LinesFromWindows1251Lines) {
  static const struct {
    const char* line;
    // True needs positive evidence. Plain ASCII and the empty line read the same either way and
    // give false, and so does C2 84: it is well-formed UTF-8, but for a control character that is
    // unlikely in text.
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

// How a test reads a line: appended to a string, or as a view.
enum class Reading { kCopy, kView };

// Reads a fixed number of lines and does not stop at the end of the data, where further reads give
// empty lines. The chunk size sets how many bytes the source hands over at a time.
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t chunk, int count,
                                   Reading reading = Reading::kCopy) {
  TextFileReader reader(std::make_unique<MemorySource>(bytes, chunk));
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    // A new string for each line, because ReadLine adds to what the string already holds.
    std::string line;
    if (reading == Reading::kCopy) {
      reader.ReadLine(&line);
    } else {
      // The view is copied at once, so the stored line does not depend on the reader while later
      // lines are read.
      line = std::string(reader.ReadLine(std::string::npos));
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(TextFileReader, FollowsTheLineRulesWhereverChunksEnd) {
  using Lines = std::vector<std::string>;
  // In the case across 64-byte words, 63 x's put the CR at offset 63, the last byte of the first
  // word, and its LF at offset 64, the first byte of the next. The line end must still be seen as
  // one.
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
      // The reader marks line ends 64 bytes at a time.
      {"long lines across 64-byte words",
       std::string(63, 'x') + "\r\n" + std::string(64, 'y') + "\r" + std::string(130, 'z'),
       {std::string(63, 'x'), std::string(64, 'y'), std::string(130, 'z'), ""}},
      {"Ctrl-Z in a later word", std::string(70, 'a') + "\r\n" + std::string(60, 'b') + "\x1A\r\nc",
       {std::string(70, 'a'), std::string(60, 'b'), "", ""}},
  };
  for (const auto& c : cases) {
    // Chunks of 1 part every CR from its LF, 64 matches the reader's word, 100 is no multiple of
    // it, and 4096 holds any of these files whole.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64},
                              std::size_t{100}, std::size_t{4096}}) {
      EXPECT_EQ(ReadLines(c.bytes, chunk, 4), c.lines) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(ReadLines(c.bytes, chunk, 4, Reading::kView), c.lines)
          << c.name << ", chunks of " << chunk << ", as views";
    }
  }
}

TEST(TextFileReader, KeepsAtMostTheLimitAndDropsTheRestOfTheLine) {
  TextFileReader reader(std::make_unique<MemorySource>("abcdef\r\nxy\r\n", 2));
  std::string line;
  // Four characters are kept and "ef" is dropped with the line end, so the next call starts at
  // "xy" and not in the middle of the first line.
  reader.ReadLine(&line, 4);
  EXPECT_EQ(line, "abcd");
  line.clear();
  reader.ReadLine(&line, 4);
  EXPECT_EQ(line, "xy");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextFileReader, ViewsAtMostTheLimitWhereverChunksEnd) {
  // With chunks of 2 the four characters come from two chunks and still have to form one
  // continuous view; with 4096 they already lie together.
  for (std::size_t chunk : {std::size_t{2}, std::size_t{4096}}) {
    TextFileReader reader(std::make_unique<MemorySource>("abcdef\r\nxy\r\n", chunk));
    EXPECT_EQ(reader.ReadLine(4), "abcd") << "chunks of " << chunk;
    EXPECT_EQ(reader.ReadLine(4), "xy") << "chunks of " << chunk;
    EXPECT_TRUE(reader.AtEnd()) << "chunks of " << chunk;
  }
}

TEST(TextFileReader, AtEndOnlyOnceTheDataIsUsedUp) {
  // The first chunk is "a" and CR, and the LF comes alone in the second. AtEnd must therefore look
  // past the first chunk before it can answer.
  TextFileReader reader(std::make_unique<MemorySource>("a\r\n", 2));
  EXPECT_FALSE(reader.AtEnd());
  // A null pointer passes over the line without storing it.
  reader.ReadLine(nullptr);
  EXPECT_TRUE(reader.AtEnd());  // the LF after the last CR is part of the line end
}

TEST(TextFileReader, ReportsAReadErrorAndKeepsWhatWasRead) {
  // The first five bytes are exactly "one" with its CR LF, and the source fails after them. The
  // first line therefore arrives whole, and only the second call raises the error.
  TextFileReader reader(std::make_unique<MemorySource>("one\r\ntwo\r\n", 5, 5));
  std::string line;
  reader.ReadLine(&line);
  EXPECT_EQ(line, "one");
  line.clear();
  EXPECT_EQ(FailureOf([&] { reader.ReadLine(&line); }), "I/O error " + std::to_string(EIO));
}

// Across the size where an array moves from the heap to huge pages, values
// stay where they were, copies are whole and independent, and a cleared array
// is empty.
TEST(LargeArray, KeepsItsValuesAsItGrowsPastTheHeap) {
  // An element takes four bytes, so kLargeBlock / 4 of them fill exactly one large block. The
  // cases one below and one above it fall on either side of that border, and the last needs three
  // blocks' worth.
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
    // The last run may be shorter than the others, so the step is the number of values really
    // appended.
    for (std::size_t done = 0; done < c.count; done += run.size()) {
      run.clear();
      for (std::size_t i = done; i < std::min(c.count, done + c.run); ++i) {
        // Multiplying by an odd number modulo 2^32 gives each index its own value, so a value that
        // ends up in the wrong place is noticed.
        run.push_back(static_cast<std::uint32_t>(i * 2654435761u));
      }
      values.Append(run.data(), run.size());
    }
    ASSERT_EQ(values.size(), c.count) << c.count;
    // Taken before the next append, so the copy must keep its old size while the original grows by
    // three.
    LargeArray<std::uint32_t> copy = values;
    values.AppendCopies(3, 7);
    // Mismatches are counted and checked once, since a check per element could print hundreds of
    // thousands of failures.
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
    // Clearing must give the memory back, not just set the size to zero.
    EXPECT_EQ(values.capacity(), 0u) << c.count;
  }
}

// Arrays that take their room together, in one block or apart, keep their
// values when they move in, and each grows past its room and is cleared on
// its own while the others keep theirs.
TEST(LargeArray, TakesRoomTogetherAndGrowsAlone) {
  constexpr std::size_t kKiB = 1024;
  static const struct {
    const char* name;
    std::vector<std::size_t> rooms;  // bytes for each array; 0: none taken
  } cases[] = {
      {"apart, on the heap", {4 * kKiB, 100 * kKiB, 0}},
      {"together, small pieces first", {400 * kKiB, 3 * large_array::kLargeBlock, 5 * kKiB}},
      {"together, odd sizes", {large_array::kLargeBlock - 1, 1, 0, 4 * kKiB + 1}},
  };
  // The array's number is part of the value, so elements that end up in a neighbouring array are
  // found as well.
  const auto value = [](std::size_t array, std::size_t i) {
    return static_cast<std::uint32_t>((i + 1) * 2654435761u + array);
  };
  for (const auto& c : cases) {
    const std::size_t n = c.rooms.size();
    std::vector<LargeArray<std::uint32_t>> arrays(n);
    std::vector<std::size_t> counts(n);
    for (std::size_t a = 0; a < n; ++a) {
      // Arrays start with 10, 110, 210 and so on, but with no more than their room holds. A room
      // of one byte has space for no four-byte element, so that array starts empty.
      counts[a] = std::min<std::size_t>(a * 100 + 10, c.rooms[a] / 4);
      for (std::size_t i = 0; i < counts[a]; ++i) {
        const std::uint32_t v = value(a, i);
        arrays[a].Append(&v, 1);
      }
    }
    std::vector<large_array::Block> blocks(n);
    // Hands out the blocks for all the arrays in one call; each array then moves its existing
    // values into its own block.
    large_array::TakeTogether(c.rooms.data(), blocks.data(), n);
    for (std::size_t a = 0; a < n; ++a) {
      if (c.rooms[a] == 0) continue;
      ASSERT_GE(blocks[a].bytes, c.rooms[a]) << c.name << ", array " << a;
      arrays[a].MoveInto(blocks[a]);
      EXPECT_GE(arrays[a].capacity(), c.rooms[a] / 4) << c.name << ", array " << a;
    }
    // Fill the first array past its room, then clear the last one.
    const std::size_t past_room = arrays[0].capacity() + 1000;
    // Continues from the elements already there, so the sequence of values stays unbroken across
    // the move.
    for (std::size_t i = counts[0]; i < past_room; ++i) {
      const std::uint32_t v = value(0, i);
      arrays[0].Append(&v, 1);
    }
    counts[0] = arrays[0].size();
    arrays[n - 1].Clear();
    counts[n - 1] = 0;
    for (std::size_t a = 0; a < n; ++a) {
      ASSERT_EQ(arrays[a].size(), counts[a]) << c.name << ", array " << a;
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < counts[a]; ++i) wrong += arrays[a][i] != value(a, i);
      EXPECT_EQ(wrong, 0u) << c.name << ", array " << a;
    }
  }
}

// Linux's error numbers; Windows' are in windows_system_test.
#ifndef _WIN32
TEST(IoErrorMessage, MapsSystemErrorsByMeaning) {
  // Different system errors may share one message, as the three for denied access do. EIO has no
  // wording of its own and falls back to its number.
  EXPECT_EQ(IoErrorMessage(ENOENT), "File not found");
  EXPECT_EQ(IoErrorMessage(EACCES), "File access denied");
  EXPECT_EQ(IoErrorMessage(EPERM), "File access denied");
  EXPECT_EQ(IoErrorMessage(EISDIR), "File access denied");
  EXPECT_EQ(IoErrorMessage(EMFILE), "Too many open files");
  EXPECT_EQ(IoErrorMessage(ENFILE), "Too many open files");
  EXPECT_EQ(IoErrorMessage(ENAMETOOLONG), "Invalid filename");
  EXPECT_EQ(IoErrorMessage(EIO), "I/O error " + std::to_string(EIO));
}

#endif  // !_WIN32

TEST(OpenFileSource, ReportsMissingFilesAndFolders) {
  static const struct {
    // An existing folder must be refused when it is opened, not at the first read, since nothing
    // here reads from the source.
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
