// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Files.h"

#include <memory>
#include <sys/stat.h>

#include "runtime/Failure.h"
#include "runtime/TextFile.h"

namespace quiz {

std::string ReadWholeFile(const std::string& path) {
  // The program's loader refuses a file that is not regular with "File access
  // denied"; say here what it is.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw Failure("не е обикновен файл, а " + KindOf(info.st_mode) +
                  "; програмата чете само обикновени файлове (File access denied)");
  }
  const std::unique_ptr<ByteSource> source = OpenFileSource(path);
  std::string bytes;
  // Room for the whole file at once: growing step by step would, at its
  // last step, hold the bytes twice.
  if (::stat(path.c_str(), &info) == 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  while (const std::size_t count = source->Read(buffer, sizeof buffer)) bytes.append(buffer, count);
  return bytes;
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "папка";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "устройство";
  if (S_ISFIFO(mode)) return "канал (FIFO)";
  if (S_ISSOCK(mode)) return "гнездо (socket)";
  return "особен файл";
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace quiz
