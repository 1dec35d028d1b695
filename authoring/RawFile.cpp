// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/RawFile.h"

#include <algorithm>

#include "authoring/Files.h"
#include "runtime/TextFile.h"

namespace quiz {

RawFile::RawFile(std::string bytes)
    : bytes_(std::make_shared<const std::string>(std::move(bytes))),
      data_size_(std::min(bytes_->find(kEndOfData), bytes_->size())) {
  ends_.Count(Data());
  // A line after the last line end, unless the data ends with that end.
  const auto line_ends = static_cast<std::int64_t>(ends_.Counted());
  const bool ends_with_line_end =
      line_ends != 0 && LineEndAt(Data(), ends_.Find(Data(), ends_.Counted())).next == data_size_;
  line_count_ = line_ends + (data_size_ != 0 && !ends_with_line_end ? 1 : 0);
}

std::string_view RawFile::Line(std::int64_t number) const {
  if (number < 1 || number > LineCount()) return {};
  return ends_.Line(Data(), static_cast<std::uint64_t>(number));
}

std::int64_t RawFile::LineAt(std::size_t offset) const {
  // One more than the line ends before it; the LF of a CR LF belongs to the
  // line the CR ends.
  std::uint64_t ended = ends_.CountBefore(Data(), offset);
  if (offset < data_size_ && offset > 0 && Data()[offset] == '\n' && Data()[offset - 1] == '\r') {
    --ended;
  }
  return static_cast<std::int64_t>(ended) + 1;
}

RawFile ReadRawFile(const std::string& path) { return RawFile(ReadWholeFile(path)); }

}  // namespace quiz
