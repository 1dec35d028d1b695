#include "core/QuizData.h"

#include <algorithm>
#include <limits>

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
  return std::string_view(bytes_).substr(begin, EndOf(index) - begin);
}

std::string TextList::At(std::int64_t k) const { return DecodeCp1251(RawAt(k)); }

namespace {

// Makes room for `size` elements, growing geometrically.
template <typename Container>
void Grow(Container& container, std::size_t size) {
  if (size > container.capacity()) container.reserve(std::max(size, 2 * container.capacity()));
}

// Stores the ends of the empty entries before a new one (where the text so far
// ends) and the new one's; the room must be there.
template <typename Offset>
void PutEnds(std::vector<Offset>& ends, std::size_t empty_before, std::size_t begin,
             std::size_t end) {
  ends.insert(ends.end(), empty_before, static_cast<Offset>(begin));
  ends.push_back(static_cast<Offset>(end));
}

}  // namespace

void TextList::Append(std::string_view bytes) {
  if (bytes.empty()) {
    ++trailing_empty_;
    return;
  }
  const std::size_t begin = bytes_.size();
  const std::size_t end = begin + bytes.size();
  const auto empty_before = static_cast<std::size_t>(trailing_empty_);
  if (!wide_ && end > std::numeric_limits<std::uint32_t>::max()) {
    wide_ends_.assign(narrow_ends_.begin(), narrow_ends_.end());
    std::vector<std::uint32_t>().swap(narrow_ends_);
    wide_ = true;
  }
  // Room first: when memory runs out, nothing has changed.
  Grow(bytes_, end);
  if (wide_) {
    Grow(wide_ends_, wide_ends_.size() + empty_before + 1);
    PutEnds(wide_ends_, empty_before, begin, end);
  } else {
    Grow(narrow_ends_, narrow_ends_.size() + empty_before + 1);
    PutEnds(narrow_ends_, empty_before, begin, end);
  }
  bytes_.append(bytes);
  trailing_empty_ = 0;
}

void TextList::Clear() {
  bytes_.clear();
  narrow_ends_.clear();
  wide_ends_.clear();
  wide_ = false;
  trailing_empty_ = 0;
}

void LoadQuizFile(TQuizData& data, const std::function<void()>& title_read,
                  const std::string& path) {
  TextFileReader file(OpenFileSource(path));
  LoadQuizFile(data, file, title_read);
}

void LoadQuizFile(TQuizData& data, TextFileReader& file, const std::function<void()>& title_read) {
  TextList* const columns[] = {&data.Questions, &data.AnswersA, &data.AnswersB, &data.AnswersC,
                               &data.AnswersD,  &data.Correct,  &data.Points};
  for (TextList* column : columns) column->Clear();

  std::string line;
  auto read_text = [&]() {
    line.clear();
    file.ReadLine(&line);
    return DecodeCp1251(line);
  };
  auto skip = [&]() { file.ReadLine(nullptr); };
  auto read_entry = [&](TextList& list) {
    line.clear();
    file.ReadLine(&line, kMaxEntryLength);
    list.Append(line);
  };

  skip();
  skip();
  data.Title = read_text();
  if (title_read) title_read();
  skip();
  const std::int32_t count = IntegerText(read_text());

  for (std::int32_t k = 0; k < count; ++k) {
    if (file.AtEnd()) {
      // Every line from here on is empty: add the remaining questions at once.
      for (TextList* column : columns) column->AppendEmpty(count - k);
      break;
    }
    skip();
    read_entry(data.Questions);
    read_entry(data.AnswersA);
    read_entry(data.AnswersB);
    read_entry(data.AnswersC);
    read_entry(data.AnswersD);
    read_entry(data.Correct);
    skip();
    read_entry(data.Points);
    skip();
  }

  skip();
  skip();
  data.max = read_text();
  skip();
  data.tw = read_text();
  skip();
  data.tri = read_text();
}

}  // namespace quiz
