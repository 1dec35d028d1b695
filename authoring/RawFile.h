// SPDX-License-Identifier: GPL-3.0-or-later
// A quiz file's bytes and its lines as the program splits them, for what the
// program's loader cannot tell: line ends, the code page, Ctrl-Z, line
// lengths, lines after the end. Lines end where the program's reader ends
// them (the line rule of runtime/TextFile.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/TextFile.h"

namespace quiz {

// The lines are not copied: their ends are counted as the program's loader
// counts them (runtime/TextFile.h), and a line is found from the count kept
// for its 4 KiB (at once when reading on from the last line asked for). A
// file of a hundred million empty lines costs a few megabytes beyond its
// bytes.
class RawFile {
 public:
  explicit RawFile(std::string bytes);

  const std::string& Bytes() const { return *bytes_; }
  // The same, to share.
  const std::shared_ptr<const std::string>& SharedBytes() const { return bytes_; }
  // The bytes the program reads: those before the first Ctrl-Z.
  std::string_view Data() const { return std::string_view(*bytes_).substr(0, data_size_); }
  std::int64_t LineCount() const { return line_count_; }
  // Line `number` (from 1) in full, undecoded; empty past the end of the data.
  std::string_view Line(std::int64_t number) const;
  // The line a byte of the data, or the end of the data, stands on (from 1).
  std::int64_t LineAt(std::size_t offset) const;

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t data_size_;
  LineEnds ends_;
  std::int64_t line_count_ = 0;
};

// The file at `path`. Raises the I/O failure of the open or of a read.
RawFile ReadRawFile(const std::string& path);

}  // namespace quiz
