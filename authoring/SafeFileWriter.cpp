// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/SafeFileWriter.h"

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "authoring/Files.h"
#include "runtime/Failure.h"

namespace quiz {

// The writer with POSIX calls: an unnamed file (O_TMPFILE) linked into place,
// or a hidden named one renamed; WindowsFiles.cpp holds its Windows form.
#ifndef _WIN32
namespace {

Failure SystemFailure(const std::string& what, int error_number) {
  return Failure(what + ": " + ErrorInWords(error_number));
}

}  // namespace

namespace {

// The signals that end a run from the terminal or the system; they wait while
// a file gets its name, and a named temporary file is removed when they come.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The named temporary file of this run, if any, for the signal handler; a
// signal handler can reach nothing else.
char g_temporary_path[PATH_MAX + 1];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (g_temporary_path[0] != '\0') ::unlink(g_temporary_path);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Holds back the ending signals while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kEndingSignals) sigaddset(&held, signal_number);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The new file while it is written: unnamed (O_TMPFILE) where the file system
// allows, so that nothing is seen in the folder until it is complete, and
// nothing is left if the run is killed. Elsewhere a hidden named file
// "<folder>.<name>.XXXXXX", removed on a failure and on SIGINT, SIGTERM or
// SIGHUP (only SIGKILL can leave it).
class NewFile {
 public:
  NewFile(const std::string& folder, const std::string& name, mode_t mode)
      : folder_(folder), name_(name) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw CreateFailure(errno);
    path_ = folder_ + "/" + HiddenName(name_, "XXXXXX");
    if (path_.size() > PATH_MAX) throw CreateFailure(ENAMETOOLONG);
    {
      SignalsHeld held;
      fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
      if (fd_ < 0) throw CreateFailure(errno);
      path_.copy(g_temporary_path, path_.size());
      g_temporary_path[path_.size()] = '\0';
      for (int signal_number : kEndingSignals) ::signal(signal_number, RemoveTemporaryAndDie);
    }
    if (::fchmod(fd_, mode & ~CurrentUmask()) != 0) throw WriteFailure(errno);
  }
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) {
      SignalsHeld held;
      if (!named_) ::unlink(path_.c_str());
      g_temporary_path[0] = '\0';
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int Fd() const { return fd_; }

  // Writes all of `bytes`; raises the failure of a write.
  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        throw WriteFailure(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  // Flushes the file to the disk and closes it.
  void Finish() {
    if (::fsync(fd_) != 0) throw SystemFailure("временният файл не може да се запише на диска", errno);
    const int fd = fd_;
    if (path_.empty()) return;  // the unnamed file stays open until it is linked
    fd_ = -1;
    if (::close(fd) != 0) throw WriteFailure(errno);
  }

  // Gives the complete file the name `target` (in the folder), replacing a
  // file of that name or, with ExistingFile::kKeep, never: then returns false
  // when there is one.
  bool Name(const std::string& target, ExistingFile existing) {
    SignalsHeld held;  // the signals wait until the name is in place
    if (path_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      if (existing == ExistingFile::kKeep) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
          if (errno == EEXIST) return false;
          throw SystemFailure("не може да се запише", errno);
        }
        return true;
      }
      // A link cannot replace a file: link under a free hidden name, then
      // rename that over the old file in one step.
      for (int attempt = 0;; ++attempt) {
        path_ = folder_ + "/" + HiddenName(name_, RandomSuffix());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          break;
        }
        const int error_number = errno;
        path_.clear();
        if (error_number != EEXIST || attempt == 100) {
          throw SystemFailure("не може да се запише", error_number);
        }
      }
    }
    if (existing == ExistingFile::kReplace) {
      if (::rename(path_.c_str(), target.c_str()) != 0) {
        throw SystemFailure("не може да се запише", errno);
      }
    } else if (!RenameWithoutReplacing(path_, target)) {
      return false;
    }
    named_ = true;
    return true;
  }

 private:
  Failure CreateFailure(int error_number) const {
    return SystemFailure("не може да се създаде временен файл в папката „" + folder_ + "“",
                         error_number);
  }
  static Failure WriteFailure(int error_number) {
    return SystemFailure("временният файл не може да се запише", error_number);
  }

  static mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);  // the only way to read it; set back at once
    ::umask(mask);
    return mask;
  }

  // ".<name>.<suffix>", the name cut short where the whole would be longer
  // than a file system allows a name to be.
  static std::string HiddenName(const std::string& name, std::string_view suffix) {
    const std::size_t room = NAME_MAX - 2 - suffix.size();
    return "." + name.substr(0, room) + "." + std::string(suffix);
  }

  static std::string RandomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      throw SystemFailure("не може да се запише", errno);
    }
    std::string suffix;
    for (unsigned char byte : random) suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
  }

  // Renames without ever replacing an existing file; false when there is
  // one. Where the file system cannot do that in one step, checks first; the
  // gap is tiny.
  static bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throw SystemFailure("не може да се запише", errno);
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
      throw SystemFailure("не може да се запише", errno);
    }
    return true;
  }

  std::string folder_;
  std::string name_;
  int fd_ = -1;
  std::string path_;  // the hidden name, while the file has one
  bool named_ = false;
};

// Where a path leads: the file a symbolic link points to, followed to its end.
struct Target {
  std::string path;
  bool exists = false;  // a regular file to replace
  bool kept = false;    // something of the name is there, and stays
  struct stat info {};
};

Target TargetOf(const std::string& path, ExistingFile existing) {
  Target target{path};
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return target;
    throw SystemFailure("не може да се запише", errno);
  }
  if (S_ISLNK(info.st_mode)) {
    if (existing == ExistingFile::kKeep) {
      target.kept = true;
      return target;
    }
    // The link stays; the file it points to is replaced.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      if (errno == ENOENT) {
        throw Failure("е символна връзка към файл, който не съществува; нищо не е записано");
      }
      throw SystemFailure("е символна връзка, но файлът, към който сочи, не може да се намери",
                          errno);
    }
    target.path = resolved;
    std::free(resolved);
    if (::stat(target.path.c_str(), &info) != 0) throw SystemFailure("не може да се запише", errno);
  }
  if (!S_ISREG(info.st_mode)) {
    throw Failure("не може да се запише: „" + target.path + "“ е " + KindOf(info.st_mode) +
                  ", а не обикновен файл, и не се заменя");
  }
  if (existing == ExistingFile::kKeep) {
    target.kept = true;
    return target;
  }
  target.exists = true;
  target.info = info;
  return target;
}

}  // namespace

SafeWrite WriteFileSafely(const std::string& path,
                          const std::function<bool(const ByteSink&)>& produce,
                          ExistingFile existing) {
  if (path.empty() || path.back() == '/') {
    throw Failure("не е име на файл: завършва с „/“, значи е име на папка");
  }
  const std::size_t last_slash = path.rfind('/');
  const std::string last = last_slash == std::string::npos ? path : path.substr(last_slash + 1);
  if (last == "." || last == "..") throw Failure("не е име на файл, а на папка");

  const Target target = TargetOf(path, existing);
  if (target.kept) return {SafeWrite::Outcome::kExists, ""};
  const std::size_t slash = target.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.path.substr(0, slash);
  const std::string name = slash == std::string::npos ? target.path : target.path.substr(slash + 1);

  NewFile file(folder, name, target.exists ? target.info.st_mode & 0777 : 0666);
  if (target.exists) {
    // The replaced file's owner, group and permissions, never its set-user-id,
    // set-group-id or sticky bit. Changing the owner needs root; a user who
    // may not is told so rather than left with a file that changed hands.
    struct stat mine;
    if (::fstat(file.Fd(), &mine) != 0) throw SystemFailure("не може да се запише", errno);
    if ((mine.st_uid != target.info.st_uid || mine.st_gid != target.info.st_gid) &&
        ::fchown(file.Fd(), target.info.st_uid, target.info.st_gid) != 0) {
      throw SystemFailure("файлът е на друг потребител или група и новият не може да го запази",
                          errno);
    }
    if (::fchmod(file.Fd(), target.info.st_mode & 0777) != 0) {
      throw SystemFailure("временният файл не може да се запише", errno);
    }
  }
  if (!produce([&](std::string_view bytes) { file.Write(bytes); })) {
    return {SafeWrite::Outcome::kNothingProduced, ""};
  }
  file.Finish();
  if (!file.Name(target.path, existing)) return {SafeWrite::Outcome::kExists, ""};

  // Makes the new name itself survive a power cut.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = folder_fd >= 0 && ::fsync(folder_fd) == 0;
  const int error_number = errno;
  if (folder_fd >= 0) ::close(folder_fd);
  // EINVAL: the file system cannot sync folders.
  if (synced || error_number == EINVAL) return {SafeWrite::Outcome::kWritten, ""};
  return {SafeWrite::Outcome::kWritten, "файлът е записан, но папката " + folder +
                                            " не може да се запише на диска: " +
                                            ErrorInWords(error_number)};
}
#endif  // !_WIN32

SafeWrite WriteFileSafely(const std::string& path, std::string_view bytes, ExistingFile existing) {
  return WriteFileSafely(
      path,
      [&](const ByteSink& sink) {
        sink(bytes);
        return true;
      },
      existing);
}

}  // namespace quiz
