// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Files.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "runtime/Failure.h"
#include "runtime/TextFile.h"

namespace quiz {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "папка";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "устройство";
  if (S_ISFIFO(mode)) return "канал (FIFO)";
#ifdef S_ISSOCK
  if (S_ISSOCK(mode)) return "гнездо (socket)";
#endif
  return "особен файл";
}

// Reading a file, telling files apart and the words for error numbers, with
// POSIX calls; WindowsFiles.cpp holds their Windows forms.
#ifndef _WIN32
std::string ErrorInWords(int error_number) {
  switch (error_number) {
    case ENOSPC:
      return "на диска няма свободно място";
    case EDQUOT:
      return "квотата ви на диска е изчерпана";
    case EFBIG:
      return "файлът става по-голям от позволеното";
    case EROFS:
      return "дискът е само за четене";
    case EACCES:
    case EPERM:
      return "нямате право на това";
    case ENOENT:
      return "папката не съществува";
    case ENOTDIR:
      return "част от пътя не е папка";
    case EISDIR:
      return "това е папка, а не файл";
    case ENAMETOOLONG:
      return "името е твърде дълго";
    case ELOOP:
      return "символните връзки в пътя са твърде много или са в кръг";
    case EMFILE:
    case ENFILE:
      return "отворените файлове са твърде много";
    case EIO:
      return "грешка при четене или запис на устройството";
    default:
      return "системна грешка " + std::to_string(error_number) + " (" +
             std::strerror(error_number) + ")";
  }
}

std::string ReadWholeFile(const std::string& path) {
  // The program's own messages are in English; the teacher is told in words,
  // with the program's message beside them.
  const auto failed = [&](int error_number) {
    std::string words;
    switch (error_number) {
      case ENOENT:
        words = "файлът не съществува";
        break;
      case EACCES:
      case EPERM:
        words = "нямате право да го четете";
        break;
      default:
        words = ErrorInWords(error_number);
    }
    return Failure(words + " (" + IoErrorMessage(error_number) + ")");
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer, maybe for ever.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw failed(errno);
  const std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* open_fd) { ::close(*open_fd); });
  struct stat info;
  if (::fstat(fd, &info) != 0) throw failed(errno);
  // The program's loader refuses a file that is not regular with "File access
  // denied"; say here what it is.
  if (!S_ISREG(info.st_mode)) {
    throw Failure("не е обикновен файл, а " + KindOf(info.st_mode) +
                  "; програмата чете само обикновени файлове (File access denied)");
  }
  std::string bytes;
  // Room for the whole file at once: growing step by step would, at its
  // last step, hold the bytes twice.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw failed(errno);
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
#endif  // !_WIN32

}  // namespace quiz
