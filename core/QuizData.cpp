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

// A quiz file as the loader left it: its data as far as it was read, with
// its line ends counted, and how many questions line 5 gave, from which the
// lists' counts follow: after a read failure inside a question, the lists
// whose lines were read hold one entry more than the others. An entry is
// found when it is asked for.
class LoadedLines {
 public:
  LoadedLines() = default;
  explicit LoadedLines(std::shared_ptr<const std::string> bytes) : text(std::move(bytes)) {
    ends.Count(text.View());
  }

  TextData text;
  LineEnds ends;
  // The question count, from line 5 (0 before it is read, and for N < 1).
  std::int64_t count = 0;

  std::int64_t Entries(QuestionField field) const {
    // Past the end of the data every line reads as empty.
    if (text.Ended()) return count;
    const std::int64_t first = QuestionLine(0, field);
    const auto lines_read = static_cast<std::int64_t>(ends.Counted());
    if (lines_read < first) return 0;
    return std::min(count, (lines_read - first) / kLinesPerQuestion + 1);
  }

  std::string_view Entry(std::int64_t k, QuestionField field) const {
    return Line(QuestionLine(k, field)).substr(0, kMaxEntryLength);
  }

  // Line `number` in full, as far as the data holds it.
  std::string_view Line(std::int64_t number) const {
    return ends.Line(text.View(), static_cast<std::uint64_t>(number));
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
// the quiz goes and counting its line ends as they come in, in bulk; that is
// all the questions cost. The lists are views of what it
// reads (LoadedLines).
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
    // that changes meanwhile is read as it is); room never written stays
    // free.
    lines_->text.Reserve(static_cast<std::size_t>(std::min(file_size, kMaxHint)));

    data_.Title = DecodeCp1251(Line(kTitleLine));
    if (title_read) title_read();
    const std::int32_t count = IntegerText(DecodeCp1251(Line(kCountLine)));
    questions_ = std::max<std::int32_t>(count, 0);
    lines_->count = questions_;
    data_.max = DecodeCp1251(Line(ClosingLine(questions_, kMax)));
    data_.tw = DecodeCp1251(Line(ClosingLine(questions_, kTw)));
    data_.tri = DecodeCp1251(Line(ClosingLine(questions_, kTri)));
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  // Above this, memory for the file grows as it is read.
  static constexpr std::uintmax_t kMaxHint = std::uintmax_t{1} << 30;

  // Line `number` in full (not before the last line asked for), reading on
  // until its line end or the end of the data; a view valid until the next
  // read.
  std::string_view Line(std::int64_t number) {
    while (lines_->ends.Counted() < static_cast<std::uint64_t>(number) && ReadMore()) {
    }
    return lines_->Line(number);
  }

  // Reads the next chunk and counts its line ends; false at the end of the
  // data.
  bool ReadMore() {
    if (source_ == nullptr) return false;
    // A line that no value needs whole is kept only as far as an entry goes
    // (and an LF), so that an endless line costs no memory.
    const auto line = static_cast<std::int64_t>(lines_->ends.Counted()) + 1;
    const bool whole = line == kTitleLine || line == kCountLine ||
                       (questions_ >= 0 && (line == ClosingLine(questions_, kMax) ||
                                            line == ClosingLine(questions_, kTw) ||
                                            line == ClosingLine(questions_, kTri)));
    const std::size_t line_start = last_cr_ == kNone ? 0 : last_cr_ + 1;
    const std::size_t before = lines_->text.View().size();
    if (!lines_->text.ReadMore(*source_, whole ? kNone : line_start + 1 + kMaxEntryLength)) {
      return false;
    }
    const std::string_view data = lines_->text.View();
    lines_->ends.Count(data);
    const std::size_t cr = data.substr(before).rfind('\r');
    if (cr != kNone) last_cr_ = before + cr;
    return true;
  }

  TQuizData& data_;
  ByteSource* const source_;
  const std::shared_ptr<LoadedLines> lines_;
  std::int64_t questions_ = -1;  // until line 5 is read
  std::size_t last_cr_ = kNone;  // the last CR read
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
