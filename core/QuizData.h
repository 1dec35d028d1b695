// SPDX-License-Identifier: GPL-3.0-or-later
// The loaded quiz, and the loader of the quiz file.
//
// The file's layout is in core/QuizLayout.h. Nothing but N, the question
// count on line 5, is converted while loading: every other value is kept as
// the text of its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/LargeArray.h"

namespace quiz {

inline constexpr char kQuizFileName[] = "main.tmz";

// Longest entry of a question list, in bytes of the file; the rest of a
// longer line is dropped.
inline constexpr std::size_t kMaxEntryLength = 4095;

// A list of texts, as the file has them. Entries are kept as the file's bytes
// in one buffer and decoded when read. A run of empty entries at the end costs
// nothing, so a quiz that announces far more questions than it holds takes no
// more memory than its file. Every other entry costs its bytes and four more
// (eight once the list holds more than 4 GiB of text). A large list keeps them
// in huge pages (runtime/LargeArray.h).
class TextList {
 public:
  std::int64_t Count() const { return static_cast<std::int64_t>(Stored()) + trailing_empty_; }

  // Entry k, decoded to UTF-8. Raises "List index out of bounds (k)" when k
  // is outside the list.
  std::string At(std::int64_t k) const;

  // Entry k as the file's bytes; the same failure as At.
  std::string_view RawAt(std::int64_t k) const;

  // Appends one entry, given as the file's bytes. Out of memory, raises
  // std::bad_alloc and leaves the list as it was.
  void Append(std::string_view bytes) {
    // Most entries of a large list: text after text, with room for both.
    const std::size_t end = bytes_.size() + bytes.size();
    if (!bytes.empty() && trailing_empty_ == 0 && !wide_ && bytes.size() <= bytes_.room() &&
        narrow_ends_.room() != 0 && end <= kNarrowLimit) {
      bytes_.AppendWithinRoom(bytes.data(), bytes.size());
      const auto narrow_end = static_cast<std::uint32_t>(end);
      narrow_ends_.AppendWithinRoom(&narrow_end, 1);
      return;
    }
    AppendGrowing(bytes);
  }

  // Appends `count` empty entries.
  void AppendEmpty(std::int64_t count) { trailing_empty_ += count; }

  // The bytes of text the list holds.
  std::size_t TextBytes() const { return bytes_.size(); }

  // Room for a list to grow into: `entries` entries of `bytes` bytes of text
  // in all.
  struct Room {
    TextList* list;
    std::size_t entries;
    std::size_t bytes;
  };

  // Makes room in `count` lists at once, so that lists known to grow large
  // start in memory of their final kind instead of growing into it, and
  // share it (runtime/LargeArray.h). Out of memory, raises std::bad_alloc;
  // the lists keep their entries.
  static void Reserve(const Room* rooms, std::size_t count);

  void Clear();

 private:
  // Ends up to here fit 32 bits.
  static constexpr std::size_t kNarrowLimit = 0xFFFFFFFFu;

  void AppendGrowing(std::string_view bytes);

  std::size_t Stored() const { return wide_ ? wide_ends_.size() : narrow_ends_.size(); }
  std::size_t EndOf(std::size_t index) const {
    return wide_ ? wide_ends_[index] : narrow_ends_[index];
  }

  LargeArray<char> bytes_;
  // The end of each stored entry in bytes_: 32 bits each until the text
  // passes 4 GiB, then 64 bits.
  LargeArray<std::uint32_t> narrow_ends_;
  LargeArray<std::size_t> wide_ends_;
  bool wide_ = false;
  std::int64_t trailing_empty_ = 0;
};

// The loaded quiz. Texts are UTF-8, decoded from the file's Windows-1251.
struct TQuizData {
  std::optional<std::string> Title;  // absent until line 3 has been read
  TextList Questions;
  TextList AnswersA;
  TextList AnswersB;
  TextList AnswersC;
  TextList AnswersD;
  TextList Correct;
  TextList Points;
  std::string max = "max";
  std::string tw = "tw";
  std::string tri = "tri";
};

// Fills `data` from the quiz file at `path` ("main.tmz" in the current folder
// by default). `title_read` runs as soon as the title is in `data`, even when
// the load fails after it. Raises the I/O failure of the open or of any read,
// or the integer-text failure of line 5; `data` then keeps what was stored up
// to the failure.
void LoadQuizFile(TQuizData& data, const std::function<void()>& title_read = {},
                  const std::string& path = kQuizFileName);

class TextFileReader;

// The same from an open reader; for tests that choose where reading fails.
void LoadQuizFile(TQuizData& data, TextFileReader& file, const std::function<void()>& title_read);

}  // namespace quiz
