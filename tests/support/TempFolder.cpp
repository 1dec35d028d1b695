// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quiz {

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp: a name of the process and a counter, taken only when it is free.
  static unsigned counter = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path folder =
        base / ("quiz-test-" + std::to_string(::_getpid()) + "-" + std::to_string(counter++));
    // False means the name is already taken, so the loop tries the next counter value; other
    // failures throw, which keeps it from spinning forever.
    if (std::filesystem::create_directory(folder)) {
      path_ = folder.generic_u8string();
      return;
    }
  }
#else
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset: "" gives /tmp/quiz-test-XXXXXX.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/quiz-test-XXXXXX";
  // mkdtemp fills in the X's in place, so `pattern` then holds the real name; it creates the
  // folder with mode 0700, hence the chmod.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  path_ = pattern;
  ::chmod(path_.c_str(), 0755);
#endif
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes,
                              mode_t mode) const {
  const std::string path = *this / name;
  // The unnamed stream closes at the end of this statement, so the bytes are flushed before the
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ::chmod(path.c_str(), mode);
  return path;
}

std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  // Subfolders are listed by name but not entered; a missing folder throws.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
    names.insert(entry.path().filename().u8string());
  }
  return names;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open equals the end iterator at once, giving an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quiz
