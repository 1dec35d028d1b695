// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/RawFile.h"

#include <algorithm>

#include "authoring/Files.h"
#include "runtime/TextFile.h"

namespace quiz {

RawFile::RawFile(std::string bytes)
    : bytes_(std::make_shared<const std::string>(std::move(bytes))),
      data_size_(std::min(bytes_->find(kEndOfData), bytes_->size())) {
  for (std::size_t start = 0; start < data_size_; start = NextLineStart(start)) {
    if (line_count_ % kLinesPerMark == 0) marks_.push_back(start);
    ++line_count_;
  }
}

std::size_t RawFile::NextLineStart(std::size_t start) const {
  return FindLineEnd(Data(), start).next;
}

std::string_view RawFile::Line(std::int64_t number) const {
  if (number < 1 || number > LineCount()) return {};
  if (number < last_number_ || number - last_number_ >= kLinesPerMark) {
    last_number_ = (number - 1) / kLinesPerMark * kLinesPerMark + 1;
    last_start_ = marks_[static_cast<std::size_t>((number - 1) / kLinesPerMark)];
  }
  for (; last_number_ < number; ++last_number_) last_start_ = NextLineStart(last_start_);
  return Data().substr(last_start_, FindLineEnd(Data(), last_start_).end - last_start_);
}

std::int64_t RawFile::LineAt(std::size_t offset) const {
  // The last mark at or before the offset, then line by line.
  const auto mark = std::upper_bound(marks_.begin(), marks_.end(), offset);
  if (mark == marks_.begin()) return 1;
  std::int64_t number = (mark - marks_.begin() - 1) * kLinesPerMark + 1;
  for (std::size_t start = *(mark - 1);; ++number) {
    const std::size_t next = NextLineStart(start);
    if (offset < next) return number;
    if (next == data_size_) {
      // The end of the data: on a line of its own after a line end.
      return FindLineEnd(Data(), start).end < data_size_ ? number + 1 : number;
    }
    start = next;
  }
}

RawFile ReadRawFile(const std::string& path) { return RawFile(ReadWholeFile(path)); }

}  // namespace quiz
