// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Failure.h"
#include "runtime/LargeArray.h"
#include "runtime/TextFile.h"

namespace quiz::bench {
namespace {

class Descriptor {
 public:
  explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw Failure(IoErrorMessage(errno));
  }
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

  std::size_t Size() const {
    struct stat info;
    if (::fstat(fd_, &info) != 0) throw Failure(IoErrorMessage(errno));
    return static_cast<std::size_t>(info.st_size);
  }

 private:
  int fd_;
};

}  // namespace

std::size_t FileSize(const std::string& path) { return Descriptor(path).Size(); }

std::size_t ReadAndFindLineEnds(const std::string& path) {
  Descriptor file(path);
  const std::size_t size = file.Size();
  // Not value-initialised: the floor pays only for the bytes it reads.
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t count = ::read(file.get(), bytes.get() + filled, size - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw Failure(IoErrorMessage(errno));
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  std::size_t line_ends = 0;
  const char* at = bytes.get();
  const char* const end = bytes.get() + filled;
  while (const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at))) {
    ++line_ends;
    at = static_cast<const char*>(cr) + 1;
  }
  return line_ends;
}

namespace {

// Reads `file` through a fixed 64 KiB buffer, counting its CR bytes and
// handing each chunk to `keep`.
template <typename Keep>
std::size_t Stream(const Descriptor& file, Keep keep) {
  static char buffer[64 * 1024];
  std::size_t line_ends = 0;
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw Failure(IoErrorMessage(errno));
    if (count == 0) break;
    keep(buffer, static_cast<std::size_t>(count));
    const char* at = buffer;
    const char* const end = buffer + count;
    while (const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at))) {
      ++line_ends;
      at = static_cast<const char*>(cr) + 1;
    }
  }
  return line_ends;
}

}  // namespace

std::size_t StreamAndCountLineEnds(const std::string& path) {
  return Stream(Descriptor(path), [](const char*, std::size_t) {});
}

std::size_t StreamAndKeep(const std::string& path) {
  const Descriptor file(path);
  LargeArray<char> kept;
  kept.Reserve(file.Size());
  return Stream(file, [&](const char* bytes, std::size_t count) { kept.Append(bytes, count); });
}

}  // namespace quiz::bench
