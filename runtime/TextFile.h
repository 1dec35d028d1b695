// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text file line by line, and the messages of failed file I/O.
//
// Line rules: a line ends at a CR byte; one LF right after that CR belongs to
// the line end. An LF anywhere else is an ordinary character, so a file with
// LF-only line ends reads as one single line. The first Ctrl-Z byte (0x1A)
// ends the data like the end of the file. Reading past the end of the data is
// no failure: every further line is empty.
//
// Lines come as the file's bytes, undecoded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Ctrl-Z: the data of a text file ends at its first one.
inline constexpr char kEndOfData = '\x1A';

// The line that starts at byte `start` of `data`, by the line rule above:
// where it ends (at its CR, or at the end of `data` when no CR follows) and
// where the next line starts (after the CR and one LF right after it). The
// rule's one home: the reader below splits lines with it, and so does every
// other reader of quiz files' lines. Ctrl-Z is not looked at here; `data`
// holds the bytes before it.
struct LineSpan {
  std::size_t end;
  std::size_t next;
};
LineSpan FindLineEnd(std::string_view data, std::size_t start);

// The same for a line whose CR is at byte `cr` of `data`.
inline LineSpan LineEndAt(std::string_view data, std::size_t cr) {
  return {cr, cr + 1 < data.size() && data[cr + 1] == '\n' ? cr + 2 : cr + 1};
}

// The message of a failed open or read, by the system's error number:
// "File not found", "File access denied", "Too many open files",
// "Invalid filename", or "I/O error <number>" for anything else. On Windows
// the numbers are its own: 2, 5, 4, 3 in that order, and for instance
// "I/O error 32" for a file that another program holds open for writing.
std::string IoErrorMessage(int error_number);

// Where the bytes of a text file come from. The file reader reads through
// this, so that tests can put failures where they want them.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; returns 0 at the end. Raises the
  // I/O failure of a failed read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// Opens a file for reading; on Windows the path is UTF-8, and other programs
// may read the file meanwhile but not write it. Only a regular file (or a symbolic link to one) is
// read: raises "File access denied" for a folder, a device, a FIFO or a
// socket, without waiting for a FIFO's writer, and the I/O failure when the
// file cannot be opened. The file is closed when the source is destroyed.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

// Bytes already in memory, handed out as a file would give them. They must
// outlive the source. Tests may have them come in chunks of at most `chunk`
// bytes and have a read fail with "I/O error 5" once `fail_after` bytes are
// out.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = std::string_view::npos,
                        std::optional<std::size_t> fail_after = std::nullopt)
      : bytes_(bytes), chunk_(chunk), fail_after_(fail_after) {}

  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::optional<std::size_t> fail_after_;
  std::size_t position_ = 0;
};

class TextFileReader {
 public:
  explicit TextFileReader(std::unique_ptr<ByteSource> source);

  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Reads the next line and appends at most `limit` of its bytes to *line;
  // the rest of a longer line is dropped. With `line` null the line is only
  // skipped. Raises the I/O failure of a failed read; the lines read before it
  // stay read.
  void ReadLine(std::string* line, std::size_t limit = std::string::npos);

  // The same, without copying: the first `limit` bytes of the next line, as
  // a view that stays valid until the next call on this reader. Most lines
  // are seen in the reader's own buffer; only a line that runs over the end
  // of a chunk is put together.
  std::string_view ReadLine(std::size_t limit) {
    // Most lines end within the chunk at hand.
    if (begin_ < end_) {
      const std::size_t cr = NextCr(begin_);
      if (cr < end_) {
        const std::string_view chunk(buffer_.get(), end_);
        const LineSpan span = LineEndAt(chunk, cr);
        const std::size_t start = begin_;
        begin_ = span.next;
        skip_lf_ = span.next == end_ && span.next == cr + 1;
        return chunk.substr(start, std::min(cr - start, limit));
      }
    }
    return ReadLineAcross(limit);
  }

  // Whether all the data has been read, so that every further line is empty.
  // May read ahead, and so raise the I/O failure of a failed read.
  bool AtEnd() { return begin_ == end_ && !Fill(); }

 private:
  // Makes bytes available; returns false at the end of the data.
  bool Fill();

  // ReadLine(limit) for a line that does not end within the chunk at hand.
  std::string_view ReadLineAcross(std::size_t limit);

  // The first CR of the chunk at or after `from`; end_ when there is none.
  std::size_t NextCr(std::size_t from) const {
    constexpr std::size_t kBits = 64;
    std::size_t word = from / kBits;
    std::uint64_t bits = crs_[word] & (~std::uint64_t{0} << (from % kBits));
    while (bits == 0) {
      if (++word * kBits >= end_) return end_;
      bits = crs_[word];
    }
    const std::size_t cr = word * kBits + static_cast<std::size_t>(__builtin_ctzll(bits));
    return cr < end_ ? cr : end_;
  }

  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<char[]> buffer_;
  // Where the chunk's CRs are: bit i of word w for byte 64w + i, found in
  // one pass when the chunk is read, so that a line's end is found without
  // looking at its bytes again.
  std::unique_ptr<std::uint64_t[]> crs_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool data_ended_ = false;
  bool skip_lf_ = false;  // the last line ended at a CR at the end of a chunk
  std::string joined_;    // a line that ran over the end of a chunk
};

}  // namespace quiz
