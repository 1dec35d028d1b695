/*
 * Two jobs meet here: re-encoding UTF-8 text as Windows-1251 with CR LF line ends, and putting
 * bytes on disk under a name in one step. The conversion is a single pass that collects errors
 * with their places and hands back bytes only when it found none. The writer fills a temporary
 * file beside the target, sets its mode, flushes and closes it, and only then renames it; a
 * failure before the rename throws, and the temporary file's destructor removes it.
 */
#include "tools/quiz-check/Convert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/TextFile.h"
#include "runtime/Utf8.h"

namespace quiz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The system's message for an error number, in the words the program uses.
Failure SystemFailure(const std::string& what, int error_number) {
  return Failure(what + ": " + IoErrorMessage(error_number));
}

Failure ExistsFailure() {
  return Failure("файлът вече съществува; добавете --force, за да бъде заменен");
}

// A temporary file that is closed and removed unless it has been kept.
class TemporaryFile {
 public:
  // Creates the file "<folder>.<name>.XXXXXX" with the Xs made unique.
  TemporaryFile(const std::string& folder, const std::string& name)
      : path_(folder + "." + name + ".XXXXXX") {
    // mkostemp overwrites the Xs in place, so it needs the writable buffer, and path_ then holds
    // the real name. With folder "out/" and name "quiz.txt" the file is "out/.quiz.txt.XXXXXX":
    // the same folder as the target, because a rename cannot cross file systems.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      throw SystemFailure("не може да се създаде временен файл в папката „" +
                              (folder.empty() ? std::string(".") : folder) + "“",
                          errno);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }

  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }

  void Close() {
    const int fd = fd_;
    // Forgotten before the close is checked, so that the destructor does not close the same number
    // again when this throws.
    fd_ = -1;
    if (::close(fd) != 0) throw SystemFailure("временният файл не може да се затвори", errno);
  }

  // To be called once the rename is done; until then the destructor unlinks the temporary name.
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

// write may take fewer bytes than asked, so the loop drops what was taken and goes on with the
// rest; a call interrupted by a signal is simply repeated.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw SystemFailure("временният файл не може да се запише", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

// The permissions a new file gets: those of the file it replaces, or what the
// user's umask leaves of rw-rw-rw-.
mode_t NewFileMode(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);  // the only way to read it; set back at once
  ::umask(mask);
  // With a umask of 022 this is 0666 & ~022 = 0644.
  return 0666 & ~mask;
}

// Renames without ever replacing an existing file. Where the file system
// cannot do that in one step, checks first; the gap is tiny.
void RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw ExistsFailure();
  // EINVAL and ENOSYS mean that the file system or the kernel lacks RENAME_NOREPLACE; another
  // error is a real failure and must not reach the plain rename below, which would replace a file.
  if (errno != EINVAL && errno != ENOSYS) throw SystemFailure("не може да се запише", errno);
  struct stat info;
  // lstat does not follow links, so a symbolic link that points nowhere still counts as an
  // existing file.
  if (::lstat(to.c_str(), &info) == 0) throw ExistsFailure();
  if (::rename(from.c_str(), to.c_str()) != 0) throw SystemFailure("не може да се запише", errno);
}

}  // namespace

Conversion ConvertToQuizFile(std::string_view utf8) {
  Conversion result;
  // A byte-order mark is skipped before counting starts, so the first real character is at column
  // 1.
  std::size_t at = utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size()
                                                                            : 0;
  std::int64_t line = 1;
  std::int64_t column = 1;
  result.bytes.reserve(utf8.size());
  while (at < utf8.size()) {
    if (utf8[at] == '\r' || utf8[at] == '\n') {
      at += utf8.substr(at, 2) == "\r\n" ? 2 : 1;
      result.bytes += "\r\n";
      ++line;
      column = 1;
      continue;
    }
    const auto character = ReadUtf8Character(utf8, at);
    if (!character) {
      result.errors.push_back(
          {line, column,
           "байтът " + HexByte(static_cast<unsigned char>(utf8[at])) +
               " не е част от правилен знак в UTF-8: текстът не е в UTF-8 (ако вече е в "
               "Windows-1251, преобразуване не е нужно)"});
      // After a malformed byte there is no telling where the next character starts, so the scan
      // ends here. A character that merely lacks a place in Windows-1251 is recorded below and the
      // scan goes on.
      break;
    }
    if (const auto byte = EncodeCp1251(character->code)) {
      result.bytes += static_cast<char>(*byte);
    } else {
      result.errors.push_back({line, column,
                               "знакът „" + Utf8Text(character->code) + "“ (" +
                                   CodePointText(character->code) + ") няма място в Windows-1251"});
    }
    at += character->length;
    ++column;
  }
  if (!result.errors.empty()) result.bytes.clear();
  return result;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes, bool replace) {
  const std::size_t slash = path.rfind('/');
  // "out/quiz.txt" gives "out/" and "quiz.txt". A bare "quiz.txt" gives ".", which can be opened
  // for the flush at the end, while the temporary file gets an empty prefix instead.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    throw SystemFailure("не е име на файл", EINVAL);
  }
  if (!replace) {
    struct stat info;
    // Fails early, before anything is written; RenameWithoutReplacing looks again, since the file
    // may appear in the meantime.
    if (::lstat(path.c_str(), &info) == 0) throw ExistsFailure();
  }

  TemporaryFile temporary(slash == std::string::npos ? "" : folder, name);
  // mkostemp creates the file readable and writable by its owner alone, so the wanted mode has to
  // be set explicitly.
  if (::fchmod(temporary.Fd(), NewFileMode(path)) != 0) {
    throw SystemFailure("временният файл не може да се запише", errno);
  }
  WriteAll(temporary.Fd(), bytes);
  // The data must reach the disk before the rename, or a power cut could leave the final name on a
  // file with missing contents.
  if (::fsync(temporary.Fd()) != 0) {
    throw SystemFailure("временният файл не може да се запише на диска", errno);
  }
  temporary.Close();
  if (replace) {
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0) {
      throw SystemFailure("не може да се запише", errno);
    }
  } else {
    RenameWithoutReplacing(temporary.Path(), path);
  }
  temporary.Keep();

  // Makes the rename itself survive a power cut.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = folder_fd >= 0 && ::fsync(folder_fd) == 0;
  // Saved at once, because the close below may change errno.
  const int error_number = errno;
  if (folder_fd >= 0) ::close(folder_fd);
  if (synced || error_number == EINVAL) return "";  // EINVAL: the file system cannot sync folders
  return "файлът е записан, но папката " + folder +
         " не може да се запише на диска: " + IoErrorMessage(error_number);
}

}  // namespace quiz
