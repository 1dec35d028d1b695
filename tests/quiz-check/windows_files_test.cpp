// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring library's files on Windows: the safe writer in a folder named
// in Cyrillic (kept, replaced, refused, never half written, nothing left
// beside the output, even when the writing process is terminated), reading a
// teacher's file, one file under two spellings, and the words for Windows'
// error numbers.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "authoring/Files.h"
#include "authoring/SafeFileWriter.h"
#include "runtime/Failure.h"
#include "runtime/WindowsText.h"
#include "tests/support/FailureOf.h"
#include "tests/support/TempFolder.h"

namespace quiz {
namespace {

// A folder named in Cyrillic inside a fresh temporary folder.
std::string CyrillicFolder(const TempFolder& temp) {
  const std::string folder = temp / "Тестове";
  // The string is UTF-8, so it goes through u8path; a std::filesystem::path built directly from a
  // narrow string on Windows is read in the active code page and could give another name.
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  return folder;
}

// A handle that another program holds on `path` with `access`, letting
// others share only `share`.
class HeldFile {
 public:
  // OPEN_ALWAYS opens the file, or creates it if there is none. While the handle lives, Windows
  // refuses an open by anyone else that asks for access outside `share`, with
  // ERROR_SHARING_VIOLATION (32).
  HeldFile(const std::string& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(WidePath(path).c_str(), access, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // A constructor that throws never reaches the destructor, so CloseHandle is not called on an
    // invalid handle.
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW " + path);
  }
  ~HeldFile() { ::CloseHandle(handle_); }
  // The object owns its handle; a copy would close the same one a second time.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  HANDLE handle_;
};

TEST(WindowsSafeWrite, WritesKeepsAndReplacesLeavingNoTemporaryFile) {
  TempFolder temp;
  const std::string folder = CyrillicFolder(temp);
  const std::string path = folder + "/изход.tmz";
  EXPECT_EQ(WriteFileSafely(path, "first", ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kWritten);
  EXPECT_EQ(ReadWholeFile(path), "first");
  // With kKeep an existing file is an outcome to be returned, not a failure to be thrown, and the
  // old contents stay.
  EXPECT_EQ(WriteFileSafely(path, "second", ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kExists);
  EXPECT_EQ(ReadWholeFile(path), "first");
  // A Windows path, with backslashes, names the same file.
  std::string windows_path = path;
  for (char& c : windows_path) c = c == '/' ? '\\' : c;
  const SafeWrite replaced = WriteFileSafely(windows_path, "third", ExistingFile::kReplace);
  EXPECT_EQ(replaced.outcome, SafeWrite::Outcome::kWritten);
  EXPECT_EQ(replaced.warning, "");
  EXPECT_EQ(ReadWholeFile(path), "third");
  // The whole folder is compared, so a temporary file left under whatever name fails the test.
  EXPECT_EQ(FileNames(folder), std::set<std::string>{"изход.tmz"});
}

// The cases run in turn on one folder, with kept.tmz and a subfolder in it, and after each one the
// folder must look as it did at the start.
TEST(WindowsSafeWrite, AFailureOrARefusalLeavesEverythingAsItWas) {
  TempFolder temp;
  const std::string folder = CyrillicFolder(temp);
  const std::string kept = folder + "/kept.tmz";
  ASSERT_EQ(WriteFileSafely(kept, "old", ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kWritten);
  std::filesystem::create_directory(std::filesystem::u8path(folder + "/папка"));
  // This producer succeeds, so in the cases that use it the failure can only come from the path.
  const auto writes = [](const ByteSink& sink) {
    sink("new");
    return true;
  };
  const struct {
    const char* name;
    std::string path;
    ExistingFile existing;
    std::function<bool(const ByteSink&)> produce;
    // Holds the exact text of the expected Failure. With no value, the call has to return normally
    // and report kNothingProduced.
    std::optional<std::string> failure;  // none: nothing produced
  } cases[] = {
      {"a missing folder", folder + "/няма/out.tmz", ExistingFile::kKeep, writes,
       "не може да се създаде временен файл в папката „" + folder +
           "/няма“: папката не съществува"},
      {"a folder in the way", folder + "/папка", ExistingFile::kReplace, writes,
       "не може да се запише: „" + folder + "/папка“ е папка, а не обикновен файл, и не се заменя"},
      {"a folder's name", folder + "\\", ExistingFile::kKeep, writes,
       "не е име на файл: завършва с „\\“, значи е име на папка"},
      {"a producer that fails", kept, ExistingFile::kReplace,
       [](const ByteSink& sink) -> bool {
         // Bytes are handed over before the throw, so the case covers a write broken off midway;
         // kept.tmz must still read "old", not "half". The producer's own message has to reach the
         // caller unchanged.
         sink("half");
         throw Failure("the producer failed");
       },
       "the producer failed"},
      {"a producer that gives up", kept, ExistingFile::kReplace,
       [](const ByteSink& sink) {
         // Giving up is a return of false after some output, not an exception, and those bytes
         // must be dropped as well.
         sink("half");
         return false;
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so an outcome from the case before cannot pass for this one. It
    // stays unassigned when WriteFileSafely throws, which is why the outcome is looked at only
    // where no failure is expected.
    SafeWrite written;
    EXPECT_EQ(FailureOf([&] { written = WriteFileSafely(c.path, c.produce, c.existing); }),
              c.failure)
        << c.name;
    if (!c.failure) {
      EXPECT_EQ(written.outcome, SafeWrite::Outcome::kNothingProduced) << c.name;
    }
    EXPECT_EQ(ReadWholeFile(kept), "old") << c.name;
    EXPECT_EQ(FileNames(folder), (std::set<std::string>{"kept.tmz", "папка"})) << c.name;
  }
}

TEST(WindowsSafeWrite, AFileAnotherProgramHoldsIsNotReplaced) {
  TempFolder temp;
  const std::string path = temp / "held.tmz";
  ASSERT_EQ(WriteFileSafely(path, "old", ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kWritten);
  {
    // This handle shares reading only, so while it is open nobody can get write or delete access
    // to the file, and replacing it must fail. The inner block closes it before the contents are
    // checked.
    const HeldFile held(path, GENERIC_READ, FILE_SHARE_READ);
    const std::optional<std::string> failure =
        FailureOf([&] { WriteFileSafely(path, "new", ExistingFile::kReplace); });
    ASSERT_TRUE(failure);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(failure->rfind("не може да се запише: ", 0), 0u) << *failure;
  }
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(FileNames(temp.Path()), std::set<std::string>{"held.tmz"});
}

// quiz-check.exe converting a large text, terminated (as taskkill /F ends a
// process) as soon as its temporary file has bytes in it: no output, nothing
// left.
TEST(WindowsSafeWrite, ATerminatedConversionLeavesNothing) {
  TempFolder temp;
  const std::string folder = CyrillicFolder(temp);
  std::string text = "Тест\n\nГолям тест\n\n100000\n";
  // A question takes about 77 bytes in UTF-8, so 100000 of them make more than 7 MB, which gives
  // the polling below time to catch the conversion at work.
  for (int i = 1; i <= 100000; ++i) {
    text += "Въпрос:\nКолко е едно плюс едно?\n2\n3\n1\nнула\nA\n\n1\n\n";
  }
  text += "\n\n100000\n\n40\n\n85\n";
  ASSERT_EQ(WriteFileSafely(folder + "/big.txt", text, ExistingFile::kKeep).outcome,
            SafeWrite::Outcome::kWritten);

  // The quotes keep a program path with spaces in one piece. The two file names are relative and
  // resolve against the folder given to CreateProcessW as the current directory.
  std::wstring command = L"\"" + WidePath(QUIZ_CHECK_PROGRAM) + L"\" --convert big.txt big.tmz";
  // The listing goes nowhere.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // The handle must be inheritable, and CreateProcessW must be called with inheritance on, or the
  // child could not use it as its standard streams.
  const HANDLE nowhere = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                       OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nowhere, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
  PROCESS_INFORMATION process{};
  // With no application name, the program is taken from the first part of the command line.
  // CreateProcessW may write into that buffer, hence the mutable data(). The child has its own
  // copy of the NUL handle, so ours can be closed at once.
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, WidePath(folder).c_str(), &startup, &process);
  ::CloseHandle(nowhere);
  ASSERT_TRUE(started);
  const auto temporaries = [&] {
    int count = 0;
    for (const std::string& name : FileNames(folder)) count += name.rfind(".big.tmz.", 0) == 0;
    return count;
  };
  // The file may vanish between the listing and the size query. file_size then sets `error` and
  // returns the largest possible value, which is also above 0, so `error` has to be checked after
  // it.
  const auto being_written = [&] {
    for (const std::string& name : FileNames(folder)) {
      std::error_code error;
      if (name.rfind(".big.tmz.", 0) == 0 &&
          std::filesystem::file_size(std::filesystem::u8path(folder + "/" + name), error) > 0 &&
          !error) {
        return true;
      }
    }
    return false;
  };
  bool seen = false;
  // A wait of 0 ms only asks whether the process is still running. The loop therefore also ends if
  // the conversion finishes or fails before a temporary file is seen, instead of spinning for
  // ever.
  while (!seen && ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    seen = being_written();
  }
  // TerminateProcess only starts the ending, so the wait after it is needed before the exit code
  // is read. 99 serves as a mark: a process that had already ended by itself would keep its own
  // code.
  if (seen) ::TerminateProcess(process.hProcess, 99);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  // Checked only after both handles are closed, because ASSERT leaves the test at once.
  ASSERT_TRUE(seen) << "the temporary file was never seen being written; status " << status;
  EXPECT_EQ(status, 99u);
  // Windows removes the file as the ended process's handles close; Wine may
  // close them a moment after the process counts as ended.
  for (int wait = 0; wait < 200 && temporaries() > 0; ++wait) ::Sleep(100);
  // The loop above gives up after 200 waits of 100 ms, about 20 seconds; a leftover then shows up
  // here by name, as would a big.tmz.
  EXPECT_EQ(FileNames(folder), std::set<std::string>{"big.txt"});
}

TEST(WindowsFiles, ReadingSaysWhyItFailed) {
  TempFolder temp;
  const std::string folder = CyrillicFolder(temp);
  const std::string held = temp.Write("held.tmz", "quiz");
  // The writer shares both reading and writing, yet the read is expected to fail with 32. Sharing
  // is checked both ways: a reader that does not itself share writing is refused while a writer
  // has the file open.
  const HeldFile writer(held, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  const struct {
    std::string path;
    std::string failure;
  } cases[] = {
      {temp / "missing.tmz", "файлът не съществува (File not found)"},
      {folder, "не е обикновен файл, а папка; програмата чете само обикновени файлове (File "
               "access denied)"},
      {held, "файлът е отворен от друга програма (I/O error 32)"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf([&] { ReadWholeFile(c.path); }), c.failure) << c.path;
}

TEST(WindowsFiles, OneFileUnderTwoSpellings) {
  TempFolder temp;
  const std::string path = temp.Write("in.txt", "text");
  // Same contents as in.txt, so a comparison by contents would wrongly call them one file.
  temp.Write("other.txt", "text");
  std::string backslashed = path;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  EXPECT_TRUE(SameFile(path, backslashed));
  EXPECT_TRUE(SameFile(path, temp / "IN.TXT"));  // Windows' names ignore case
  EXPECT_FALSE(SameFile(path, temp / "other.txt"));
  // A name with no file behind it gives false, not an exception.
  EXPECT_FALSE(SameFile(path, temp / "missing.txt"));
}

TEST(WindowsFiles, ErrorNumbersInWords) {
  static const struct {
    int error;
    const char* words;
  } cases[] = {
      {ERROR_DISK_FULL, "на диска няма свободно място"},
      {ERROR_HANDLE_DISK_FULL, "на диска няма свободно място"},
      {ERROR_ACCESS_DENIED, "нямате право на това"},
      {ERROR_PATH_NOT_FOUND, "папката не съществува"},
      {ERROR_WRITE_PROTECT, "дискът е само за четене"},
      {ERROR_SHARING_VIOLATION, "файлът е отворен от друга програма"},
      {ERROR_FILENAME_EXCED_RANGE, "името е твърде дълго"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorInWords(c.error), c.words) << c.error;
  // Anything else by its number, with Windows' own words for it.
  const std::string other = ErrorInWords(ERROR_NOT_READY);
  // ERROR_NOT_READY is 21. The words in brackets come from Windows and vary with its language, so
  // only the start and the closing bracket are checked.
  EXPECT_EQ(other.rfind("системна грешка 21 (", 0), 0u) << other;
  EXPECT_EQ(other.back(), ')') << other;
}

}  // namespace
}  // namespace quiz
