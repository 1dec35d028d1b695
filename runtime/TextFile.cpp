// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "runtime/Failure.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr char kCr = '\r';
constexpr char kLf = '\n';
// The read failure that a MemorySource puts in: Linux's message for EIO, and
// the same text on every system.
constexpr char kInjectedReadFailure[] = "I/O error 5";

// Opening and reading a file, and the messages of failed file I/O, with
// POSIX calls; WindowsSystem.cpp holds their Windows forms.
#ifndef _WIN32
class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw Failure(IoErrorMessage(errno));
    }
  }

 private:
  int fd_;
};

#endif  // !_WIN32

}  // namespace

LineSpan FindLineEnd(std::string_view data, std::size_t start) {
  const std::size_t cr = data.find(kCr, start);
  if (cr == std::string_view::npos) return {data.size(), data.size()};
  return LineEndAt(data, cr);
}

#ifndef _WIN32
std::string IoErrorMessage(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "File not found";
    case ENAMETOOLONG:
    case ELOOP:
    case ENOTDIR:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
      return "File access denied";
    default:
      return "I/O error " + DecimalText(error_number);
  }
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, maybe for ever.
  // Reading a regular file never blocks either way.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw Failure(IoErrorMessage(errno));
  auto source = std::make_unique<FileSource>(fd);  // closes fd from here on
  struct stat info;
  if (::fstat(fd, &info) != 0) throw Failure(IoErrorMessage(errno));
  // A device such as /dev/zero never ends, a FIFO may never end.
  if (!S_ISREG(info.st_mode)) throw Failure(IoErrorMessage(EACCES));
  return source;
}
#endif  // !_WIN32

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  if (fail_after_ && position_ >= *fail_after_) throw Failure(kInjectedReadFailure);
  const std::size_t count = bytes_.substr(position_).copy(buffer, std::min(size, chunk_));
  position_ += count;
  return count;
}

namespace {

constexpr std::size_t kWordBits = 64;

// Marks the CRs of `bytes` (`count` of them, in a buffer of whole 64-byte
// words) in `crs`, up to the first Ctrl-Z; returns where that is, or `count`
// when there is none.
std::size_t MarkLineEnds(const char* bytes, std::size_t count, std::uint64_t* crs) {
  const std::size_t words = (count + kWordBits - 1) / kWordBits;
  for (std::size_t w = 0; w < words; ++w) {
    const char* const at = bytes + w * kWordBits;
    std::uint64_t cr_bits = 0;
    bool stop_here = false;
#if defined(__SSE2__)
    const auto load = [at](int part) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    };
    const __m128i parts[4] = {load(0), load(1), load(2), load(3)};
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i stop = _mm_set1_epi8(kEndOfData);
    __m128i stops = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
      const auto mask = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(parts[part], cr)));
      cr_bits |= static_cast<std::uint64_t>(mask) << (16 * part);
      stops = _mm_or_si128(stops, _mm_cmpeq_epi8(parts[part], stop));
    }
    stop_here = _mm_movemask_epi8(stops) != 0;
#else
    for (std::size_t i = 0; i < kWordBits; ++i) {
      cr_bits |= static_cast<std::uint64_t>(at[i] == kCr) << i;
      stop_here = stop_here || at[i] == kEndOfData;
    }
#endif
    crs[w] = cr_bits;
    if (stop_here) {
      const std::size_t left = std::min(kWordBits, count - w * kWordBits);
      if (const void* found = std::memchr(at, kEndOfData, left)) {
        return static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
      }
    }
  }
  return count;
}

}  // namespace

// Neither buffer is cleared: a small file touches only the pages it needs.
// Only the words of the bytes read are marked and looked up.
TextFileReader::TextFileReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)),
      buffer_(new char[kChunkSize]),
      crs_(new std::uint64_t[kChunkSize / kWordBits]) {}

bool TextFileReader::Fill() {
  if (begin_ < end_) return true;
  if (data_ended_) return false;
  begin_ = 0;
  const std::size_t count = source_->Read(buffer_.get(), kChunkSize);
  // The rest of the last word is looked at, never used: give it values.
  std::memset(buffer_.get() + count, 0, (kWordBits - count % kWordBits) % kWordBits);
  // Nothing after the first Ctrl-Z is ever looked at.
  end_ = MarkLineEnds(buffer_.get(), count, crs_.get());
  if (end_ < count || end_ == 0) data_ended_ = true;
  if (skip_lf_ && begin_ < end_) {
    skip_lf_ = false;
    if (buffer_[begin_] == kLf) ++begin_;
    return Fill();
  }
  return begin_ < end_;
}

void TextFileReader::ReadLine(std::string* line, std::size_t limit) {
  while (Fill()) {
    const std::string_view chunk(buffer_.get(), end_);
    const std::size_t cr = NextCr(begin_);
    if (line != nullptr && limit > 0) {
      const std::size_t taken = std::min(cr - begin_, limit);
      line->append(chunk.data() + begin_, taken);
      limit -= taken;
    }
    if (cr == end_) {
      begin_ = end_;
      continue;
    }
    const LineSpan span = LineEndAt(chunk, cr);
    begin_ = span.next;
    // A CR at the end of a chunk: the LF, if any, is in the next one.
    skip_lf_ = span.next == end_ && span.next == cr + 1;
    return;
  }
}

std::string_view TextFileReader::ReadLineAcross(std::size_t limit) {
  joined_.clear();
  ReadLine(&joined_, limit);
  return joined_;
}

}  // namespace quiz
