// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text file into memory, finding its lines, and the messages of
// failed file I/O.
//
// Line rules: a line ends at a CR byte; one LF right after that CR belongs to
// the line end. An LF anywhere else is an ordinary character, so a file with
// LF-only line ends reads as one single line. The first Ctrl-Z byte (0x1A)
// ends the data like the end of the file. Reading past the end of the data is
// no failure: every further line is empty.
//
// Lines come as the file's bytes, undecoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/LargeArray.h"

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

// Where the `count`-th CR (from 1) at or after byte `from` of `data` stands,
// or, when fewer follow, data.size() and how many there were: a walk over
// many lines at once, 64 bytes at a time.
struct CrSearch {
  std::size_t at;
  std::uint64_t found;
};
CrSearch FindCrs(std::string_view data, std::size_t from, std::uint64_t count);

// How many CRs `data` holds, counted in bulk as `wc -l` counts line ends:
// 128 bytes a round on processors with AVX2, 16 on others.
std::uint64_t CountCrs(std::string_view data);

// The same as on a processor without AVX2, for tests of that way on any.
std::uint64_t CountCrsWithoutAvx2(std::string_view data);

// The line ends of a text that grows at its end, such as TextData's: counted
// in bulk as the text comes in, with how many come before each 4 KiB of it,
// so that any one of them is found by looking through 4 KiB at most (and
// the one after the last found, from there). Costs 8 bytes a 4 KiB.
class LineEnds {
 public:
  // Counts the CRs of `text` past the bytes counted before, which `text`
  // must begin with. Out of memory, raises std::bad_alloc.
  void Count(std::string_view text);

  // How many CRs have been counted.
  std::uint64_t Counted() const { return counted_; }

  // Where CR `number` (from 1, at most Counted()) stands in `text`.
  std::size_t Find(std::string_view text, std::uint64_t number) const;

  // Line `number` (from 1) of `text` in full, by the line rule above: whole
  // once its line end has been counted, or once `text` is all there is;
  // empty past the line ends counted.
  std::string_view Line(std::string_view text, std::uint64_t number) const;

  // How many CRs stand in `text` before byte `offset` (at most the bytes
  // counted).
  std::uint64_t CountBefore(std::string_view text, std::size_t offset) const;

 private:
  static constexpr std::size_t kBlock = 4096;

  LargeArray<std::uint64_t> before_;  // for block i, the CRs before it
  std::uint64_t counted_ = 0;
  std::size_t bytes_ = 0;  // how many bytes have been counted
  // The last CR found, to go on after it (the program has one thread).
  mutable std::uint64_t last_number_ = 0;
  mutable std::size_t after_last_ = 0;
};

// A text file's data read into memory as far as a reader needs it, and kept
// there: the bytes before its first Ctrl-Z, in huge pages once large
// (runtime/LargeArray.h); or bytes that are in memory already, shared.
class TextData {
 public:
  // No data yet; ReadMore reads it.
  TextData() = default;
  // All of `bytes` up to their first Ctrl-Z, not copied.
  explicit TextData(std::shared_ptr<const std::string> bytes);

  TextData(const TextData&) = delete;
  TextData& operator=(const TextData&) = delete;

  std::string_view View() const {
    return given_ ? std::string_view(given_->data(), given_size_)
                  : std::string_view(read_.data(), read_.size());
  }

  // Whether all of the data is in View().
  bool Ended() const { return ended_; }

  // Takes room for `bytes` bytes of data at once, for a file of known size.
  // Out of memory, raises std::bad_alloc.
  void Reserve(std::size_t bytes);

  // Reads the next chunk of `source` onto the data. Returns false, and reads
  // no more, once the data has ended. A chunk without a CR that lies wholly
  // past byte `cut_at` is not kept: it lengthens a line that need not be kept
  // whole, so that a file of one endless line costs no memory. Raises the
  // I/O failure of a failed read, or std::bad_alloc; what was read stays.
  bool ReadMore(ByteSource& source, std::size_t cut_at = std::string_view::npos);

 private:
  LargeArray<char> read_;
  std::shared_ptr<const std::string> given_;
  std::size_t given_size_ = 0;  // the given bytes before their first Ctrl-Z
  bool ended_ = false;
};

}  // namespace quiz
