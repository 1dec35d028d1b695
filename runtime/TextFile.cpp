// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
  return {cr, cr + 1 < data.size() && data[cr + 1] == kLf ? cr + 2 : cr + 1};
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

TextFileReader::TextFileReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), buffer_(new char[kChunkSize]) {}

bool TextFileReader::Fill() {
  if (begin_ < end_) return true;
  if (data_ended_) return false;
  begin_ = 0;
  end_ = source_->Read(buffer_.get(), kChunkSize);
  // Nothing after the first Ctrl-Z is ever looked at.
  const char* stop = static_cast<const char*>(std::memchr(buffer_.get(), kEndOfData, end_));
  if (stop != nullptr) {
    end_ = static_cast<std::size_t>(stop - buffer_.get());
    data_ended_ = true;
  } else if (end_ == 0) {
    data_ended_ = true;
  }
  if (skip_lf_ && begin_ < end_) {
    skip_lf_ = false;
    if (buffer_[begin_] == kLf) ++begin_;
    return Fill();
  }
  return begin_ < end_;
}

bool TextFileReader::AtEnd() { return !Fill(); }

void TextFileReader::ReadLine(std::string* line, std::size_t limit) {
  while (Fill()) {
    const std::string_view chunk(buffer_.get() + begin_, end_ - begin_);
    const LineSpan span = FindLineEnd(chunk, 0);
    if (line != nullptr && limit > 0) {
      const std::size_t taken = std::min(span.end, limit);
      line->append(chunk.data(), taken);
      limit -= taken;
    }
    begin_ += span.next;
    if (span.end < chunk.size()) {
      EndedAt(chunk, span);
      return;
    }
  }
}

void TextFileReader::EndedAt(std::string_view chunk, const LineSpan& span) {
  // A CR at the end of a chunk: the LF, if any, is in the next one.
  if (span.next == chunk.size() && span.next == span.end + 1) skip_lf_ = true;
}

std::string_view TextFileReader::ReadLine(std::size_t limit) {
  if (Fill()) {
    const std::string_view chunk(buffer_.get() + begin_, end_ - begin_);
    const LineSpan span = FindLineEnd(chunk, 0);
    if (span.end < chunk.size()) {
      begin_ += span.next;
      EndedAt(chunk, span);
      return chunk.substr(0, std::min(span.end, limit));
    }
  }
  joined_.clear();
  ReadLine(&joined_, limit);
  return joined_;
}

}  // namespace quiz
