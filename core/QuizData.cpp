#include "QuizData.h"

#include "Cp1251.h"
#include "Failure.h"
#include "NumberText.h"
#include "TextFile.h"

namespace quiz {

std::string_view TextList::RawAt(std::int64_t k) const {
  if (k < 0 || k >= Count()) throw Failure("List index out of bounds (" + DecimalText(k) + ")");
  const auto index = static_cast<std::size_t>(k);
  if (index >= ends_.size()) return {};
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

std::string TextList::At(std::int64_t k) const { return DecodeCp1251(RawAt(k)); }

void TextList::Append(std::string_view bytes) {
  if (bytes.empty()) {
    ++trailing_empty_;
    return;
  }
  ends_.insert(ends_.end(), static_cast<std::size_t>(trailing_empty_), bytes_.size());
  trailing_empty_ = 0;
  bytes_.append(bytes);
  ends_.push_back(bytes_.size());
}

void TextList::Clear() {
  bytes_.clear();
  ends_.clear();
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
