// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// The CR bytes of `bytes`, counted in bulk as wc -l counts its line ends:
// 16 bytes at a time, without a call or a branch for each line.
std::size_t CountCrs(const char* bytes, std::size_t count) {
  std::size_t crs = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  while (count - i >= 16) {
    // Up to 255 blocks into byte-wide counters, then added up.
    __m128i counters = _mm_setzero_si128();
    const std::size_t blocks = std::min<std::size_t>((count - i) / 16, 255);
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(sixteen, cr));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    crs += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  return crs + static_cast<std::size_t>(std::count(bytes + i, bytes + count, '\r'));
}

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
    line_ends += CountCrs(buffer, static_cast<std::size_t>(count));
  }
  return line_ends;
}

}  // namespace

std::size_t StreamAndCountLineEnds(const std::string& path) {
  return Stream(Descriptor(path), [](const char*, std::size_t) {});
}

std::size_t StreamAndKeepEachLine(const std::string& path) {
  const Descriptor file(path);
  LargeArray<char> kept;
  kept.Reserve(file.Size());
  std::size_t lines = 0;
  // A line's bytes go in as soon as its end is found; the end of a chunk
  // ends a piece of a line.
  Stream(file, [&](const char* bytes, std::size_t count) {
    const char* at = bytes;
    const char* const end = bytes + count;
    while (at < end) {
      const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
      const char* const stop = cr != nullptr ? static_cast<const char*>(cr) : end;
      kept.Append(at, static_cast<std::size_t>(stop - at));
      lines += cr != nullptr;
      at = stop + 1;
    }
  });
  return lines;
}

std::size_t StreamAndKeep(const std::string& path) {
  const Descriptor file(path);
  LargeArray<char> kept;
  kept.Reserve(file.Size());
  return Stream(file, [&](const char* bytes, std::size_t count) { kept.Append(bytes, count); });
}

}  // namespace quiz::bench
