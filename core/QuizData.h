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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QuizLayout.h"

namespace quiz {

inline constexpr char kQuizFileName[] = "main.tmz";

// Longest entry of a question list, in bytes of the file; the rest of a
// longer line is dropped.
inline constexpr std::size_t kMaxEntryLength = 4095;

class LoadedLines;

// A list of texts, as the file has them, decoded when read. The lists that
// the loader fills are views of the file's data (LoadedLines, in
// QuizData.cpp): an entry is found in it when it is asked for, so that
// loading touches no entry, and every entry past the end of the data is empty
// at no cost; a quiz that announces far more questions than it holds takes no
// more memory than its file. Entries appended afterwards are kept by the
// list itself.
class TextList {
 public:
  std::int64_t Count() const;

  // Entry k, decoded to UTF-8. Raises "List index out of bounds (k)" when k
  // is outside the list.
  std::string At(std::int64_t k) const;

  // Entry k as the file's bytes; the same failure as At.
  std::string_view RawAt(std::int64_t k) const;

  // Appends one entry, given as the file's bytes. Out of memory, raises
  // std::bad_alloc and leaves the list as it was.
  void Append(std::string_view bytes);

  void Clear();

 private:
  friend class QuizFileLoader;

  // The list's entries from the file: the line of `field` in every question.
  std::shared_ptr<const LoadedLines> file_;
  QuestionField field_ = kQuestionText;
  // Entries appended, after those: their bytes, and where each ends.
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// The loaded quiz. Texts are UTF-8, decoded from the file's Windows-1251.
// Copies share the file's data.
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

class ByteSource;

// The same from another source of the file's bytes; for tests that choose
// where reading fails.
void LoadQuizFile(TQuizData& data, ByteSource& source, const std::function<void()>& title_read);

// The same from a quiz file's bytes already in memory, which `data` keeps
// instead of a copy.
void LoadQuizFile(TQuizData& data, std::shared_ptr<const std::string> bytes,
                  const std::function<void()>& title_read);

}  // namespace quiz
