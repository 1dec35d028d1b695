// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time's Windows forms of what TextFile.cpp, NumberText.cpp and
// LargeArray.cpp do with POSIX calls elsewhere: opening and reading the quiz
// file, the messages of failed file I/O, the user's decimal separator, and
// the memory of large arrays; and, for every Windows call that takes a path,
// the ways between UTF-8 and UTF-16 (WindowsText.h).
//
// Paths are UTF-8 and opened as UTF-16, so a quiz in a folder named in
// Cyrillic opens whatever the system's 8-bit code page is. I/O codes are
// Windows' own error numbers (GetLastError).
#include <windows.h>

#include <cstdlib>
#include <new>

#include "runtime/Failure.h"
#include "runtime/LargeArray.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "runtime/WindowsText.h"

namespace quiz {
namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(HANDLE file) : file_(file) {}
  ~FileSource() override { ::CloseHandle(file_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    // One ReadFile reads at most 4 GiB; the reader asks for much less.
    constexpr std::size_t kMaxRead = 1u << 30;
    DWORD count = 0;
    if (!::ReadFile(file_, buffer, static_cast<DWORD>(size < kMaxRead ? size : kMaxRead), &count,
                    nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
      throw Failure(IoErrorMessage(static_cast<int>(error)));
    }
    return count;
  }

 private:
  HANDLE file_;
};

}  // namespace

std::wstring WidePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                         static_cast<int>(path.size()), nullptr, 0);
  if (size <= 0) throw Failure(IoErrorMessage(ERROR_INVALID_NAME));
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), size);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
  return utf8;
}

std::string IoErrorMessage(int error_number) {
  switch (error_number) {
    case ERROR_FILE_NOT_FOUND:  // 2
      return "File not found";
    case ERROR_PATH_NOT_FOUND:  // 3
      return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES:  // 4
      return "Too many open files";
    case ERROR_ACCESS_DENIED:  // 5
      return "File access denied";
    default:
      return "I/O error " + DecimalText(error_number);
  }
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  // Reading only; other readers are welcome, a writer is refused (and a file
  // another program holds open for writing fails with a sharing violation,
  // "I/O error 32"). ReadFile hands out the bytes as they are: CR LF stays.
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw Failure(IoErrorMessage(static_cast<int>(::GetLastError())));
  auto source = std::make_unique<FileSource>(file);  // closes the file from here on
  // A folder fails to open above; a device or a pipe may never end.
  if (::GetFileType(file) != FILE_TYPE_DISK) throw Failure(IoErrorMessage(ERROR_ACCESS_DENIED));
  return source;
}

char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  // length counts the closing NUL: 2 for a single character.
  if (length == 2 && separator[0] > 0 && separator[0] < 0x80) return static_cast<char>(separator[0]);
  return '.';
}

namespace large_array {

// The heap for every size: Windows has no counterpart of mremap, and its
// allocator already takes big blocks straight from the system.
Block Grow(const Block& block, std::size_t /*used*/, std::size_t bytes) {
  void* grown = std::realloc(block.data, bytes);
  if (grown == nullptr) throw std::bad_alloc();
  return {grown, bytes, false};
}

void Release(const Block& block) { std::free(block.data); }

}  // namespace large_array
}  // namespace quiz
