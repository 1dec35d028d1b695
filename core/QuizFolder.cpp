// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QuizFolder.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/QuizData.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 on every system; on Windows, std::filesystem's narrow
// strings would be in the 8-bit code page instead.
std::string Utf8(const fs::path& path) { return path.generic_u8string(); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string QuizFileIn(const std::string& folder) {
  const fs::path base = fs::u8path(folder);
  const fs::path exact = base / kQuizFileName;
  std::error_code error;
  // Anything of the exact name, even a folder or a broken link, and a folder
  // that cannot be looked into, are for the open to report.
  if (fs::symlink_status(exact, error).type() != fs::file_type::not_found) return Utf8(exact);

  fs::path found;
  int matches = 0;
  fs::directory_iterator entry(folder.empty() ? fs::path(".") : base, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const fs::path name = entry->path().filename();
    if (SameIgnoringAsciiCase(Utf8(name), kQuizFileName)) {
      found = base / name;
      ++matches;
    }
  }
  return Utf8(!error && matches == 1 ? found : exact);
}

std::string QuizFileOf(const std::string& file_or_folder) {
  std::error_code error;
  if (fs::is_directory(fs::status(fs::u8path(file_or_folder), error))) {
    return QuizFileIn(file_or_folder);
  }
  return file_or_folder;
}

}  // namespace quiz
