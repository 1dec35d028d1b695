// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QuizData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/LargeArray.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {

// The question part of a quiz file as the loader left it: the file's data as
// far as it was read, where each question starts, and how far the loader
// got, from which the lists' counts follow: after a read failure inside a
// question, the lists whose lines were read hold one entry more than the
// others.
class LoadedLines {
 public:
  LoadedLines() = default;
  explicit LoadedLines(std::shared_ptr<const std::string> bytes) : text(std::move(bytes)) {}

  TextData text;
  // For question k, the CR that ends the line before it; none for the
  // questions past the end of the data.
  LargeArray<std::size_t> question_crs;
  // The question count, from line 5 (0 before it is read, and for N < 1).
  std::int64_t count = 0;
  // How many lines have been read whole.
  std::int64_t lines_read = 0;

  std::int64_t Entries(QuestionField field) const {
    // Past the end of the data every line reads as empty.
    if (text.Ended()) return count;
    const std::int64_t first = QuestionLine(0, field);
    if (lines_read < first) return 0;
    return std::min(count, (lines_read - first) / kLinesPerQuestion + 1);
  }

  std::string_view Entry(std::int64_t k, QuestionField field) const {
    const auto question = static_cast<std::size_t>(k);
    if (question >= question_crs.size()) return {};
    const std::string_view data = text.View();
    // The line end before the entry's line: `field` line ends on.
    const CrSearch before =
        FindCrs(data, question_crs[question] + 1, static_cast<std::uint64_t>(field));
    if (before.found < static_cast<std::uint64_t>(field)) return {};
    const std::size_t start = LineEndAt(data, before.at).next;
    return data.substr(start, std::min(FindLineEnd(data, start).end - start, kMaxEntryLength));
  }
};

std::int64_t TextList::Count() const {
  return (file_ ? file_->Entries(field_) : 0) + static_cast<std::int64_t>(ends_.size());
}

std::string_view TextList::RawAt(std::int64_t k) const {
  if (k < 0 || k >= Count()) throw Failure("List index out of bounds (" + DecimalText(k) + ")");
  const std::int64_t from_file = file_ ? file_->Entries(field_) : 0;
  if (k < from_file) return file_->Entry(k, field_);
  const auto index = static_cast<std::size_t>(k - from_file);
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

std::string TextList::At(std::int64_t k) const { return DecodeCp1251(RawAt(k)); }

void TextList::Append(std::string_view bytes) {
  // Room first: when memory runs out, nothing has changed.
  if (ends_.size() == ends_.capacity()) ends_.reserve(std::max<std::size_t>(16, 2 * ends_.size()));
  bytes_.append(bytes);
  ends_.push_back(bytes_.size());
}

void TextList::Clear() { *this = TextList(); }

// Fills a TQuizData from a quiz file, reading it a chunk at a time as far as
// the quiz goes. The lists are views of what it reads (LoadedLines): a
// question costs the loader one step over its ten line ends, found 64 bytes
// at a time, and nothing is copied.
class QuizFileLoader {
 public:
  // `source` is null when the data is all in `lines` already.
  QuizFileLoader(TQuizData& data, ByteSource* source, std::shared_ptr<LoadedLines> lines)
      : data_(data), source_(source), lines_(std::move(lines)) {}

  void Load(const std::function<void()>& title_read, std::uintmax_t file_size) {
    const struct {
      QuestionField field;
      TextList* list;
    } fields[] = {
        {kQuestionText, &data_.Questions}, {kAnswerA, &data_.AnswersA},
        {kAnswerB, &data_.AnswersB},       {kAnswerC, &data_.AnswersC},
        {kAnswerD, &data_.AnswersD},       {kLetter, &data_.Correct},
        {kPoints, &data_.Points},
    };
    for (const auto& f : fields) {
      f.list->Clear();
      f.list->file_ = lines_;
      f.list->field_ = f.field;
    }
    // Memory for the whole file at once (the size is only a hint: a file
    // that changes meanwhile is read as it is), and for its questions, each
    // at least ten line ends long; room never written stays free.
    const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(file_size, kMaxHint));
    lines_->text.Reserve(size);

    data_.Title = DecodeCp1251(Line(kTitleLine));
    if (title_read) title_read();
    const std::int32_t count = IntegerText(DecodeCp1251(Line(kCountLine)));
    questions_ = std::max<std::int32_t>(count, 0);
    lines_->count = questions_;
    lines_->question_crs.Reserve(
        std::min<std::size_t>(static_cast<std::size_t>(questions_), size / kLinesPerQuestion));
    for (std::int64_t k = 0; k < questions_; ++k) {
      const std::size_t cr = LineEnd(QuestionLine(k, 0) - 1);
      if (cr == kNone) break;  // every line from here on is empty
      lines_->question_crs.Append(&cr, 1);
    }
    data_.max = DecodeCp1251(Line(ClosingLine(questions_, kMax)));
    data_.tw = DecodeCp1251(Line(ClosingLine(questions_, kTw)));
    data_.tri = DecodeCp1251(Line(ClosingLine(questions_, kTri)));
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  // Above this, memory for the file grows as it is read.
  static constexpr std::uintmax_t kMaxHint = std::uintmax_t{1} << 30;

  // The CR that ends line `number` (not before the last line asked for),
  // reading on as far as needed; kNone when the data ends before it.
  std::size_t LineEnd(std::int64_t number) {
    while (lines_->lines_read < number) {
      const std::string_view data = lines_->text.View();
      const CrSearch found =
          FindCrs(data, scanned_, static_cast<std::uint64_t>(number - lines_->lines_read));
      lines_->lines_read += static_cast<std::int64_t>(found.found);
      if (lines_->lines_read == number) {
        last_cr_ = found.at;
        scanned_ = found.at + 1;
        break;
      }
      if (found.found != 0) {
        last_cr_ = data.rfind('\r');
      }
      scanned_ = data.size();
      if (!ReadMore()) return kNone;
    }
    return last_cr_;
  }

  // Line `number` in full (not before the last line asked for), as a view
  // valid until the next read.
  std::string_view Line(std::int64_t number) {
    const std::size_t before = number == 1 ? kNone : LineEnd(number - 1);
    if (number != 1 && before == kNone) return {};
    const std::size_t end = LineEnd(number);
    const std::string_view data = lines_->text.View();
    const std::size_t start = number == 1 ? 0 : LineEndAt(data, before).next;
    return data.substr(start, (end == kNone ? data.size() : end) - start);
  }

  bool ReadMore() {
    if (source_ == nullptr) return false;
    // A line that no value needs whole is kept only as far as an entry goes
    // (and an LF), so that an endless line costs no memory.
    const std::int64_t line = lines_->lines_read + 1;
    const bool whole = line == kTitleLine || line == kCountLine ||
                       (questions_ >= 0 && (line == ClosingLine(questions_, kMax) ||
                                            line == ClosingLine(questions_, kTw) ||
                                            line == ClosingLine(questions_, kTri)));
    const std::size_t line_start = last_cr_ == kNone ? 0 : last_cr_ + 1;
    return lines_->text.ReadMore(*source_, whole ? kNone : line_start + 1 + kMaxEntryLength);
  }

  TQuizData& data_;
  ByteSource* const source_;
  const std::shared_ptr<LoadedLines> lines_;
  std::int64_t questions_ = -1;  // until line 5 is read
  std::size_t scanned_ = 0;      // where the search for the next CR goes on
  std::size_t last_cr_ = kNone;  // the last CR found
};

void LoadQuizFile(TQuizData& data, const std::function<void()>& title_read,
                  const std::string& path) {
  const std::unique_ptr<ByteSource> source = OpenFileSource(path);
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(path, unknown);
  QuizFileLoader(data, source.get(), std::make_shared<LoadedLines>())
      .Load(title_read, unknown ? 0 : size);
}

void LoadQuizFile(TQuizData& data, ByteSource& source, const std::function<void()>& title_read) {
  QuizFileLoader(data, &source, std::make_shared<LoadedLines>()).Load(title_read, 0);
}

void LoadQuizFile(TQuizData& data, std::shared_ptr<const std::string> bytes,
                  const std::function<void()>& title_read) {
  QuizFileLoader(data, nullptr, std::make_shared<LoadedLines>(std::move(bytes)))
      .Load(title_read, 0);
}

}  // namespace quiz
