// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QuizData.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {

std::string_view TextList::RawAt(std::int64_t k) const {
  if (k < 0 || k >= Count()) throw Failure("List index out of bounds (" + DecimalText(k) + ")");
  const auto index = static_cast<std::size_t>(k);
  if (index >= Stored()) return {};
  const std::size_t begin = index == 0 ? 0 : EndOf(index - 1);
  return std::string_view(bytes_.data() + begin, EndOf(index) - begin);
}

std::string TextList::At(std::int64_t k) const { return DecodeCp1251(RawAt(k)); }

namespace {

// Stores the ends of the empty entries before a new one (where the text so far
// ends) and the new one's; the room must be there.
template <typename Offset>
void PutEnds(LargeArray<Offset>& ends, std::size_t empty_before, std::size_t begin,
             std::size_t end) {
  ends.AppendCopies(empty_before, static_cast<Offset>(begin));
  const auto last = static_cast<Offset>(end);
  ends.Append(&last, 1);
}

}  // namespace

void TextList::AppendGrowing(std::string_view bytes) {
  if (bytes.empty()) {
    ++trailing_empty_;
    return;
  }
  const std::size_t begin = bytes_.size();
  const std::size_t end = begin + bytes.size();
  const auto empty_before = static_cast<std::size_t>(trailing_empty_);
  if (!wide_ && end > kNarrowLimit) {
    LargeArray<std::size_t> wide;
    wide.Reserve(narrow_ends_.size() + empty_before + 1);
    for (std::size_t i = 0; i < narrow_ends_.size(); ++i) {
      const std::size_t value = narrow_ends_[i];
      wide.Append(&value, 1);
    }
    wide_ends_ = std::move(wide);
    narrow_ends_.Clear();
    wide_ = true;
  }
  // Room first: when memory runs out, nothing has changed.
  bytes_.Reserve(end);
  if (wide_) {
    wide_ends_.Reserve(wide_ends_.size() + empty_before + 1);
    PutEnds(wide_ends_, empty_before, begin, end);
  } else {
    narrow_ends_.Reserve(narrow_ends_.size() + empty_before + 1);
    PutEnds(narrow_ends_, empty_before, begin, end);
  }
  bytes_.Append(bytes.data(), bytes.size());
  trailing_empty_ = 0;
}

void TextList::Reserve(const Room* rooms, std::size_t count) {
  // Two blocks a list, its text and its entries' ends; a block is taken only
  // where the list has less room.
  std::vector<std::size_t> sizes(2 * count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const TextList& list = *rooms[i].list;
    if (rooms[i].bytes > list.bytes_.capacity()) sizes[2 * i] = rooms[i].bytes;
    if (!list.wide_ && rooms[i].entries > list.narrow_ends_.capacity()) {
      sizes[2 * i + 1] = rooms[i].entries * sizeof(std::uint32_t);
    }
  }
  std::vector<large_array::Block> blocks(sizes.size());
  large_array::TakeTogether(sizes.data(), blocks.data(), sizes.size());
  for (std::size_t i = 0; i < count; ++i) {
    TextList& list = *rooms[i].list;
    if (sizes[2 * i] != 0) list.bytes_.MoveInto(blocks[2 * i]);
    if (sizes[2 * i + 1] != 0) list.narrow_ends_.MoveInto(blocks[2 * i + 1]);
  }
}

void TextList::Clear() {
  bytes_.Clear();
  narrow_ends_.Clear();
  wide_ends_.Clear();
  wide_ = false;
  trailing_empty_ = 0;
}

namespace {

void Load(TQuizData& data, TextFileReader& file, const std::function<void()>& title_read,
          std::uintmax_t file_size);

}  // namespace

void LoadQuizFile(TQuizData& data, const std::function<void()>& title_read,
                  const std::string& path) {
  TextFileReader file(OpenFileSource(path));
  // Only a hint for the lists' memory: a file that changes meanwhile is read
  // as it is.
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(path, unknown);
  Load(data, file, title_read, unknown ? 0 : size);
}

void LoadQuizFile(TQuizData& data, TextFileReader& file, const std::function<void()>& title_read) {
  Load(data, file, title_read, 0);
}

namespace {

// After this many questions the loader foresees how large each list grows.
constexpr std::int32_t kSampleQuestions = 256;

// Reads the lines of a quiz file by their numbers, in rising order.
class LineCursor {
 public:
  explicit LineCursor(TextFileReader& file) : file_(file) {}

  // Reads line `number` (not before the next unread one) and appends at most
  // `limit` of its bytes to *line; the lines before it are skipped.
  void Read(std::int64_t number, std::string* line, std::size_t limit = std::string::npos) {
    SkipTo(number);
    file_.ReadLine(line, limit);
    ++next_;
  }

  // The same, as a view valid until the next read (TextFileReader::ReadLine).
  std::string_view View(std::int64_t number, std::size_t limit) {
    SkipTo(number);
    ++next_;
    return file_.ReadLine(limit);
  }

 private:
  void SkipTo(std::int64_t number) {
    while (next_ < number) {
      if (file_.AtEnd()) {
        next_ = number;  // every line from here on is empty
        break;
      }
      file_.ReadLine(std::size_t{0});
      ++next_;
    }
  }

  TextFileReader& file_;
  std::int64_t next_ = 1;
};

// Fills `data` from `file`, whose size (0: unknown) bounds what a list can
// hold.
void Load(TQuizData& data, TextFileReader& file, const std::function<void()>& title_read,
          std::uintmax_t file_size) {
  // A question's lists in the order of their lines.
  const struct {
    QuestionField field;
    TextList* list;
  } fields[] = {
      {kQuestionText, &data.Questions}, {kAnswerA, &data.AnswersA}, {kAnswerB, &data.AnswersB},
      {kAnswerC, &data.AnswersC},       {kAnswerD, &data.AnswersD}, {kLetter, &data.Correct},
      {kPoints, &data.Points},
  };
  for (const auto& f : fields) f.list->Clear();

  LineCursor lines(file);
  std::string line;
  auto read_text = [&](std::int64_t number) {
    line.clear();
    lines.Read(number, &line);
    return DecodeCp1251(line);
  };

  data.Title = read_text(kTitleLine);
  if (title_read) title_read();
  const std::int32_t count = IntegerText(read_text(kCountLine));

  for (std::int32_t k = 0; k < count; ++k) {
    if (file.AtEnd()) {
      // Every line from here on is empty: add the remaining questions at once.
      for (const auto& f : fields) f.list->AppendEmpty(count - k);
      break;
    }
    if (k == kSampleQuestions && file_size != 0) {
      // Filling fresh memory costs far more in small pages than in huge
      // ones, and a list that grows from the heap into huge pages has
      // filled megabytes of small pages first. So the lists take room at
      // once, together, for the entry of every question and a quarter more
      // text than their first questions foretell, never more than the file
      // holds; room not written to stays free.
      const double size = static_cast<double>(file_size);
      const double entries = std::min(static_cast<double>(count), size);
      TextList::Room rooms[std::size(fields)];
      for (std::size_t i = 0; i < std::size(fields); ++i) {
        TextList* const list = fields[i].list;
        const double text = 1.25 * static_cast<double>(list->TextBytes()) / kSampleQuestions *
                            static_cast<double>(count);
        rooms[i] = {list, static_cast<std::size_t>(entries),
                    static_cast<std::size_t>(std::min(text, size))};
      }
      TextList::Reserve(rooms, std::size(rooms));
    }
    // Each entry goes from the reader's buffer into its list: one copy.
    for (const auto& f : fields) {
      f.list->Append(lines.View(QuestionLine(k, f.field), kMaxEntryLength));
    }
  }

  const std::int64_t questions = std::max<std::int32_t>(count, 0);
  data.max = read_text(ClosingLine(questions, kMax));
  data.tw = read_text(ClosingLine(questions, kTw));
  data.tri = read_text(ClosingLine(questions, kTri));
}

}  // namespace

}  // namespace quiz
