// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// Bit i set for each CR among the 64 bytes at `at`.
inline std::uint64_t CrBits(const char* at) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCr);
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    const auto mask = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
    bits |= static_cast<std::uint64_t>(mask) << (16 * part);
  }
#else
  for (std::size_t i = 0; i < kWordBits; ++i) bits |= static_cast<std::uint64_t>(at[i] == kCr) << i;
#endif
  return bits;
}

// How many bits of `bits` are set, without the processor's own count, which
// the oldest x86-64 processors lack (the compiler would call a library).
inline std::uint64_t CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return (bits * 0x0101010101010101u) >> 56;
}

// CountCrs 16 bytes at a time: each CR adds one to its byte's counter, and
// the counters are summed before they can overflow.
inline std::uint64_t CountCrsSse2(std::string_view data) {
  std::uint64_t total = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  constexpr std::size_t kPart = 16;
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i zero = _mm_setzero_si128();
  while (at + kPart <= data.size()) {
    // 255 parts at the most.
    const std::size_t stop = std::min(data.size() - kPart, at + 254 * kPart);
    __m128i counters = zero;
    for (; at <= stop; at += kPart) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + at));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, cr));
    }
    std::uint64_t sums[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), _mm_sad_epu8(counters, zero));
    total += sums[0] + sums[1];
  }
#endif
  return total + static_cast<std::uint64_t>(std::count(data.begin() + at, data.end(), kCr));
}

#if defined(__x86_64__)
// The same 128 bytes at a time, in four parts of 32.
__attribute__((target("avx2"))) std::uint64_t CountCrsAvx2(std::string_view data) {
  constexpr std::size_t kPart = 128;
  const __m256i cr = _mm256_set1_epi8(kCr);
  const __m256i zero = _mm256_setzero_si256();
  std::uint64_t total = 0;
  std::size_t at = 0;
  while (at + kPart <= data.size()) {
    // Four counts a round: 63 rounds at the most.
    const std::size_t stop = std::min(data.size() - kPart, at + 62 * kPart);
    __m256i counters = zero;
    for (; at <= stop; at += kPart) {
      const auto* const parts = reinterpret_cast<const __m256i*>(data.data() + at);
      for (int part = 0; part < 4; ++part) {
        const __m256i bytes = _mm256_loadu_si256(parts + part);
        counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, cr));
      }
    }
    std::uint64_t sums[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), _mm256_sad_epu8(counters, zero));
    total += sums[0] + sums[1] + sums[2] + sums[3];
  }
  return total + static_cast<std::uint64_t>(std::count(data.begin() + at, data.end(), kCr));
}
#endif

// Whether this processor has AVX2 (most x86-64 ones since 2013).
bool HasAvx2() {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

}  // namespace

CrSearch FindCrs(std::string_view data, std::size_t from, std::uint64_t count) {
  std::uint64_t left = count;
  std::size_t at = from;
  for (; left != 0 && at + kWordBits <= data.size(); at += kWordBits) {
    // A word's CRs counted at once, not passed one by one: a line ends at a
    // different place of each word, and a loop over a word's CRs would guess
    // wrong about when to stop once a word.
    std::uint64_t bits = CrBits(data.data() + at);
    const std::uint64_t here = CountBits(bits);
    if (here < left) {
      left -= here;
      continue;
    }
    for (; left > 1; --left) bits &= bits - 1;  // drop the CRs before the one sought
    return {at + static_cast<std::size_t>(__builtin_ctzll(bits)), count};
  }
  for (; left != 0 && at < data.size(); ++at) {
    if (data[at] == kCr && --left == 0) return {at, count};
  }
  return {data.size(), count - left};
}

std::uint64_t CountCrs(std::string_view data) {
#if defined(__x86_64__)
  if (HasAvx2()) return CountCrsAvx2(data);
#endif
  return CountCrsSse2(data);
}

std::uint64_t CountCrsWithoutAvx2(std::string_view data) { return CountCrsSse2(data); }

void LineEnds::Count(std::string_view text) {
  while (bytes_ < text.size()) {
    if (bytes_ % kBlock == 0) before_.Append(&counted_, 1);
    const std::size_t end = std::min(text.size(), (bytes_ / kBlock + 1) * kBlock);
    counted_ += CountCrs(text.substr(bytes_, end - bytes_));
    bytes_ = end;
  }
}

std::size_t LineEnds::Find(std::string_view text, std::uint64_t number) const {
  // The last one found again (the end of the line before the next one asked
  // for), or one near after it (a reader going through the lines in order),
  // on from it; otherwise from the start of its block.
  constexpr std::uint64_t kNear = 64;
  if (number == last_number_ && number != 0) return after_last_ - 1;
  std::size_t from;
  std::uint64_t count;
  if (number > last_number_ && number - last_number_ <= kNear) {
    from = after_last_;
    count = number - last_number_;
  } else {
    const std::uint64_t* const begin = before_.data();
    const std::uint64_t* const block =
        std::upper_bound(begin, begin + before_.size(), number - 1) - 1;
    from = static_cast<std::size_t>(block - begin) * kBlock;
    count = number - *block;
  }
  const std::size_t at = FindCrs(text, from, count).at;
  last_number_ = number;
  after_last_ = at + 1;
  return at;
}

std::string_view LineEnds::Line(std::string_view text, std::uint64_t number) const {
  const std::uint64_t before = number - 1;
  if (number == 0 || before > counted_) return {};
  const std::size_t start = before == 0 ? 0 : LineEndAt(text, Find(text, before)).next;
  const std::size_t end = before < counted_ ? Find(text, number) : text.size();
  return text.substr(start, end - start);
}

std::uint64_t LineEnds::CountBefore(std::string_view text, std::size_t offset) const {
  const std::size_t block = offset / kBlock;
  if (block >= before_.size()) return counted_;
  return before_[block] + CountCrs(text.substr(block * kBlock, offset - block * kBlock));
}

TextData::TextData(std::shared_ptr<const std::string> bytes)
    : given_(std::move(bytes)),
      given_size_(std::min(given_->find(kEndOfData), given_->size())),
      ended_(true) {}

// With room for the read that finds the end, a file of the size foreseen
// never moves.
void TextData::Reserve(std::size_t bytes) { read_.Reserve(bytes + kChunkSize); }

bool TextData::ReadMore(ByteSource& source, std::size_t cut_at) {
  if (ended_) return false;
  const std::size_t kept = read_.size();
  read_.Reserve(kept + kChunkSize);
  char* const chunk = read_.Room();
  std::size_t count = source.Read(chunk, kChunkSize);
  if (count == 0) {
    ended_ = true;
    return false;
  }
  // Nothing after the first Ctrl-Z is ever looked at.
  if (const void* stop = std::memchr(chunk, kEndOfData, count)) {
    count = static_cast<std::size_t>(static_cast<const char*>(stop) - chunk);
    ended_ = true;
  }
  if (kept >= cut_at && std::memchr(chunk, kCr, count) == nullptr) return true;
  read_.Extend(count);
  return true;
}

}  // namespace quiz
