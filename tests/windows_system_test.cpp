// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does through Windows itself: opening the quiz file (Unicode
// paths, sharing, the system's error numbers in the messages), reading it in
// binary, and the user's decimal separator. Built for Windows only.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/QuizData.h"
#include "core/QuizFolder.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "tests/support/FailureOf.h"
#include "tests/support/TempFolder.h"

namespace quiz {
namespace {

std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }

// Copies the example quiz to `folder`/main.tmz, creating the folders on the
// way; returns the file's UTF-8 path.
std::string CopyExampleTo(const std::string& folder) {
  std::filesystem::create_directories(PathOf(folder));
  const std::string path = folder + "/main.tmz";
  std::filesystem::copy_file(PathOf(QUIZ_EXAMPLE), PathOf(path));
  return path;
}

// The example quiz as the program sees it: CR LF line ends, ten questions.
void ExpectTheExampleQuiz(const TQuizData& data, const std::string& where) {
  ASSERT_TRUE(data.Title.has_value()) << where;
  EXPECT_EQ(*data.Title, "Обща култура") << where;
  EXPECT_EQ(data.Questions.Count(), 10) << where;
  EXPECT_EQ(data.Correct.At(0), "B") << where;
  EXPECT_EQ(data.Correct.At(9), "A") << where;
  EXPECT_EQ(data.max, "100") << where;
  EXPECT_EQ(data.tri, "85") << where;
}

// CR LF stays as it is in the file: a text-mode read would turn it into LF,
// and the whole quiz would read as its first line.
TEST(WindowsFile, ReadsTheQuizInBinary) {
  TQuizData data;
  LoadQuizFile(data, {}, QUIZ_EXAMPLE);
  ExpectTheExampleQuiz(data, QUIZ_EXAMPLE);
}

TEST(WindowsFile, OpensAQuizInAFolderNamedInCyrillic) {
  TempFolder temp;
  const std::string folder = temp.Path() + "/Тестове/История";
  const std::string path = CopyExampleTo(folder);
  EXPECT_EQ(QuizFileOf(folder), path);  // as the command line names it
  TQuizData data;
  LoadQuizFile(data, {}, path);
  ExpectTheExampleQuiz(data, path);
}

TEST(WindowsFile, OpensTheDefaultNameInTheCurrentFolder) {
  TempFolder temp;
  CopyExampleTo(temp.Path() + "/Тестове");
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(PathOf(temp.Path() + "/Тестове"));
  TQuizData data;
  const std::optional<std::string> failure = FailureOf([&] { LoadQuizFile(data); });
  std::filesystem::current_path(saved);
  EXPECT_EQ(failure, std::nullopt) << *failure;
  ExpectTheExampleQuiz(data, "main.tmz");
}

TEST(WindowsFile, ReportsTheSystemsErrorNumbers) {
  TempFolder temp;
  std::filesystem::create_directories(PathOf(temp.Path() + "/folder/main.tmz"));
  static const struct {
    const char* path;  // in the temporary folder
    const char* message;
  } cases[] = {
      {"/missing.tmz", "File not found"},             // 2
      {"/no-such-folder/main.tmz", "Invalid filename"},  // 3: the path is not there
      {"/folder/main.tmz", "File access denied"},     // 5: a folder
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { OpenFileSource(temp.Path() + c.path); }), c.message) << c.path;
  }
}

// Reading only, with other readers welcome and writers refused.
TEST(WindowsFile, SharesTheFileWithReadersOnly) {
  TempFolder temp;
  const std::string path = CopyExampleTo(temp.Path() + "/Тестове");
  const std::wstring wide = PathOf(path).wstring();
  static const struct {
    DWORD access;  // of the other program
    DWORD share;
    const char* message;  // null: the quiz loads
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, nullptr},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr},
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, "I/O error 32"},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, "I/O error 32"},
      {GENERIC_READ, 0, "I/O error 32"},
  };
  for (const auto& c : cases) {
    const HANDLE other = ::CreateFileW(wide.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << c.access << " " << c.share;
    TQuizData data;
    const std::optional<std::string> expected =
        c.message != nullptr ? std::optional<std::string>(c.message) : std::nullopt;
    EXPECT_EQ(FailureOf([&] { LoadQuizFile(data, {}, path); }), expected)
        << c.access << " " << c.share;
    ::CloseHandle(other);
  }
  // Closed again: nothing of the program's is left holding the file.
  EXPECT_TRUE(::DeleteFileW(wide.c_str()));
}

// The separator comes from the user's regional settings, changed here the way
// Control Panel changes them, and put back afterwards.
TEST(WindowsDecimalSeparator, FollowsTheUsersRegionalSettings) {
  wchar_t saved[8] = {};
  ASSERT_GT(::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8), 0);
  static const struct {
    const wchar_t* setting;
    char separator;
  } cases[] = {{L",", ','}, {L".", '.'}, {L"·", '.'}, {L"::", '.'}};
  for (const auto& c : cases) {
    ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, c.setting));
    EXPECT_EQ(UserDecimalSeparator(), c.separator) << c.separator;
  }
  ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
  EXPECT_EQ(RealText("100,5", UserDecimalSeparator()), 100.5);
  ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
}

// A Bulgarian user's own settings have the decimal comma. ctest runs this
// once more with Wine's user locale Bulgarian (windows_system_test_bg).
TEST(WindowsDecimalSeparator, IsTheCommaForABulgarianUser) {
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(::GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH), 0);
  if (std::wstring(locale) != L"bg-BG") GTEST_SKIP() << "the user's locale is not Bulgarian";
  EXPECT_EQ(UserDecimalSeparator(), ',');
  EXPECT_EQ(RealText("100,5", UserDecimalSeparator()), 100.5);
}

}  // namespace
}  // namespace quiz
