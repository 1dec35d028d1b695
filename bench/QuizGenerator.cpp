// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/QuizGenerator.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/Cp1251.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz::bench {
namespace {

// Words of everyday Bulgarian school questions; texts are drawn from them.
constexpr std::string_view kWords[] = {
    "коя",       "кой",        "кое",         "колко",      "къде",        "кога",
    "защо",      "е",          "са",          "на",         "в",           "от",
    "за",        "и",          "или",         "с",          "по",          "при",
    "столицата", "България",   "Европа",      "реката",     "планината",   "морето",
    "град",      "годината",   "война",       "цар",        "княз",        "държава",
    "числото",   "сбора",      "произведението", "триъгълник", "квадрат",  "окръжност",
    "лицето",    "обиколката", "дължината",   "ъгъла",      "градуса",     "метра",
    "растение",  "животно",    "клетката",    "кръвта",     "сърцето",     "белите",
    "дробове",   "химичен",    "елемент",     "водород",    "кислород",    "желязо",
    "писател",   "поет",       "роман",       "стихотворение", "Вазов",    "Ботев",
    "Левски",    "Раковски",   "Априлското",  "въстание",   "Освобождението", "Съединението",
    "първата",   "втората",    "последната",  "най-голямата", "най-високият", "най-дългата",
    "известен",  "български",  "световен",    "древен",     "съвременен",  "правилен",
    "отговор",   "въпрос",     "задача",      "пример",     "решение",     "резултат",
    "Дунав",     "Искър",      "Марица",      "Рила",       "Пирин",       "Стара",
    "планина",   "Черно",      "Пловдив",     "Варна",      "Бургас",      "Русе",
    "Шумен",     "Търново",    "Мусала",      "Вихрен",     "Ботевград",   "Габрово",
    "ученик",    "учител",     "училище",     "урок",       "клас",        "книга",
    "през",      "след",       "преди",       "около",      "между",       "над",
    "под",       "към",        "без",         "чрез",       "съдържа",     "означава",
};

// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // Unsigned arithmetic wraps, so the state may overflow freely; the sequence depends on the
    // seed alone.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // A number from `low` to `high`, both included.
  std::size_t Between(std::size_t low, std::size_t high) {
    // Needs low <= high: the remainder is taken by the size of the range, so Between(1, 20) is
    // Next() % 20 + 1.
    return low + static_cast<std::size_t>(Next() % (high - low + 1));
  }

 private:
  std::uint64_t state_;
};

// The Windows-1251 bytes of a UTF-8 text whose characters the code page has.
std::string Encode(std::string_view utf8) {
  // Decodes sequences of one to three bytes and expects well-formed input, since the continuation
  // bytes are read without a check. For "а", bytes D0 B0, the lead gives 0x10 and the next byte
  // 0x30, which join to U+0430 and come out as the single byte 0xE0.
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      c = lead & 0x0Fu;
      length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1Fu;
      length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    }
    i += length;
    // A character the code page lacks becomes a question mark, so each character still yields
    // exactly one byte.
    bytes += static_cast<char>(EncodeCp1251(c).value_or('?'));
  }
  return bytes;
}

// Collects lines in memory and writes them in large blocks. A successful run must end with Close:
// the destructor only releases the file and drops whatever is still in the buffer.
class Writer {
 public:
  // The line end is held as a view, so its characters must outlive the writer; WriteQuizFile
  // passes string literals.
  Writer(const std::string& path, std::string_view line_end)
      : file_(std::fopen(path.c_str(), "wb")), line_end_(line_end) {
    if (file_ == nullptr) throw Failure(IoErrorMessage(errno));
  }
  ~Writer() {
    if (file_ != nullptr) std::fclose(file_);
  }

  void Line(std::string_view bytes) {
    buffer_.append(bytes);
    buffer_ += line_end_;
    // Flushes once 1 MiB has gathered, which keeps memory bounded however many questions are
    // written.
    if (buffer_.size() >= (1u << 20)) Flush();
  }

  void Close() {
    Flush();
    const int result = std::fclose(file_);
    // Cleared before the result is checked, so that the destructor does not close the file a
    // second time when this throws.
    file_ = nullptr;
    // fclose writes out what stdio still buffers, so a full disk may show up only here.
    if (result != 0) throw Failure(IoErrorMessage(errno));
  }

 private:
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      throw Failure(IoErrorMessage(errno));
    }
    buffer_.clear();
  }

  std::FILE* file_;
  std::string_view line_end_;
  std::string buffer_;
};

class TextMaker {
 public:
  // The fixed seed makes every run draw the same texts. Words are encoded once up front, so that
  // sizes in Sentence count characters as well as bytes.
  TextMaker() : random_(20240607) {
    for (std::string_view word : kWords) words_.push_back(Encode(word));
  }

  // Shared with Sentence: each draw moves the one sequence on, so changing the order or number of
  // draws changes all the text that follows.
  Random& random() { return random_; }

  // A sentence of 20 to 200 characters (one byte each in Windows-1251),
  // capitalised, ending in `end`.
  std::string Sentence(char end) {
    const std::size_t length = random_.Between(20, 200);
    std::string text;
    // Adds words until at least length - 1 bytes are there; the last place is kept for `end`.
    while (text.size() + 1 < length) {
      if (!text.empty()) text += ' ';
      text += words_[random_.Between(0, words_.size() - 1)];
    }
    // Cuts the last word where needed to hit the length exactly: for 20, the body is 19 bytes and
    // `end` the twentieth.
    text.resize(length - 1);
    // The cut can fall right after a separator, as when 18 bytes were filled and the space became
    // the nineteenth. A letter takes its place, so no space stands before the end mark.
    if (text.back() == ' ') text.back() = '\xE0';  // "а"
    text += end;
    // Capitalise: Cyrillic small letters are 0xE0..0xFF, capitals 0xC0..0xDF.
    auto first = static_cast<unsigned char>(text.front());
    // Words that already start with a capital lie below 0xE0 and stay as they are.
    if (first >= 0xE0) text.front() = static_cast<char>(first - 0x20);
    return text;
  }

 private:
  Random random_;
  std::vector<std::string> words_;
};

}  // namespace

void WriteQuizFile(const std::string& path, const QuizShape& shape) {
  TextMaker maker;
  Writer out(path, shape.worst_case ? "\r" : "\r\n");
  out.Line("Tamsor Quiz");
  out.Line(Encode("Заглавие:"));
  out.Line(Encode("Обща култура за напреднали"));
  out.Line(Encode("Брой въпроси:"));
  // A given count_text is written as it is, so the file can state a count that differs from the
  // questions that follow.
  out.Line(shape.count_text.empty() ? DecimalText(shape.questions) : shape.count_text);
  std::int64_t total = 0;
  const std::string number_label = Encode("Въпрос ");
  const std::string points_label = Encode("Точки:");
  for (std::int64_t k = 1; k <= shape.questions; ++k) {
    // Both branches write ten lines a question: the number, the question, four answers, the letter
    // of the right one, the points label, the points and a blank line. Keep them in step when the
    // layout changes.
    if (shape.worst_case) {
      // Odd questions are the empty ones and add nothing to the total: with five questions, the
      // second and the fourth give 10 points.
      const bool empty = k % 2 == 1;
      for (const char* line : {"", "q", "a", "b", "c", "d", "A", "", "5", ""}) {
        out.Line(empty ? "" : line);
      }
      total += empty ? 0 : 5;
      continue;
    }
    out.Line(number_label + DecimalText(k) + ":");
    out.Line(maker.Sentence('?'));
    for (int answer = 0; answer < 4; ++answer) out.Line(maker.Sentence('.'));
    // The letter is drawn on its own, with no tie to the answer texts above.
    out.Line(std::string(1, static_cast<char>('A' + maker.random().Between(0, 3))));
    out.Line(points_label);
    const auto points = static_cast<std::int64_t>(maker.random().Between(1, 20));
    // Summed as the questions are written, since the closing lines state the maximum.
    total += points;
    out.Line(DecimalText(points));
    out.Line("");
  }
  if (!shape.closing) {
    // Needed on this early return too, or the lines still in the buffer would never reach the
    // file.
    out.Close();
    return;
  }
  out.Line(Encode("Оценяване:"));
  out.Line(Encode("Максимум:"));
  out.Line(DecimalText(total));
  out.Line(Encode("Среден от %:"));
  out.Line("40");
  out.Line(Encode("Отличен от %:"));
  out.Line("85");
  out.Close();
}

}  // namespace quiz::bench
