// SPDX-License-Identifier: GPL-3.0-or-later
// Reading Moodle's Aiken and GIFT files into questions of a quiz file.
//
// Moodle's own import is the reference: a question that Moodle reads as one
// right answer out of four comes in as Moodle reads it, with a notice for
// whatever had to change on the way (format markers, HTML, line breaks, the
// blank of a missing-word question, empty answers); everything else is
// refused with its line.
#include "authoring/Moodle.h"

#include <algorithm>
#include <cctype>

#include "authoring/Wording.h"
#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "runtime/Utf8.h"

namespace quiz {
namespace {

// The blanks Moodle trims from lines and texts (PHP's trim()).
constexpr std::string_view kBlanks(" \t\n\r\v\0", 6);

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// A Windows-1251 text in quotation marks, for a message.
std::string Shown(std::string_view cp1251, std::size_t limit = 40) {
  return Quoted(DecodeCp1251(cp1251), limit);
}

std::string Number(std::int64_t value) { return DecimalText(value); }

// A, B, ... for the answers, then their numbers.
std::string LetterName(std::size_t index) {
  if (index < 26) return std::string(1, static_cast<char>('A' + index));
  return "№" + DecimalText(static_cast<std::int64_t>(index) + 1);
}

// Whether a Windows-1251 byte is a Cyrillic letter А to я: teachers who
// write Bulgarian mark options А), Б), В), Г) out of habit.
bool IsCyrillicLetter(unsigned char byte) { return byte >= 0xC0; }

std::string FourAnswersNeeded(std::size_t count) {
  return "отговорите са " + Number(static_cast<std::int64_t>(count)) +
         ", а въпросът на тест тук има точно четири (A, B, C и D)";
}

// Why the texts of a question would not reach the learner whole through a
// quiz file, or "": a Ctrl-Z ends the file for the program, and a line is cut
// after kMaxEntryLength bytes.
std::string QuizTextProblem(const ExchangeQuestion& question) {
  std::vector<std::pair<std::string, const std::string*>> texts = {{"въпросът", &question.text}};
  for (std::size_t i = 0; i < 4; ++i) {
    texts.push_back({"отговор " + LetterName(i), &question.answers[i]});
  }
  for (const auto& [name, text] : texts) {
    if (text->find(kEndOfData) != std::string::npos) {
      return name + " съдържа знака Ctrl-Z, с който програмата приключва файла с теста";
    }
    if (text->size() > kMaxEntryLength) {
      return name + " е дълъг " + Number(static_cast<std::int64_t>(text->size())) +
             " байта, а програмата показва само първите " +
             Number(static_cast<std::int64_t>(kMaxEntryLength));
    }
  }
  return "";
}

// ---- Aiken ----

enum class LineKind { kText, kOption, kAnswer };

struct AikenLine {
  LineKind kind = LineKind::kText;
  char letter = 0;        // the option's letter as written
  std::string_view rest;  // the option's text or the ANSWER line's value
};

// Moodle takes a line for an option when it starts with a capital Latin
// letter and "." or ")", with or without a blank after them, and for the
// answer line when it starts with "ANSWER:", in capitals. With `loose`, an
// option marked with a small or a Cyrillic letter and a blank counts as an
// option too (to be refused with the reason); the first line of a question is
// never read so, since it may start with an initial ("И. Вазов е ...").
AikenLine ClassifyAiken(std::string_view line, bool loose) {
  const std::string_view text = Trim(line);
  AikenLine result;
  if (text.size() >= 2 && (text[1] == '.' || text[1] == ')')) {
    const auto first = static_cast<unsigned char>(text[0]);
    const bool blank_after = text.size() == 2 || text[2] == ' ' || text[2] == '\t';
    if ((first >= 'A' && first <= 'Z') ||
        (loose && blank_after && ((first >= 'a' && first <= 'z') || IsCyrillicLetter(first)))) {
      result.kind = LineKind::kOption;
      result.letter = text[0];
      result.rest = Trim(text.substr(2));
      return result;
    }
  }
  if (StartsWith(text, "ANSWER:")) {
    result.kind = LineKind::kAnswer;
    result.rest = Trim(text.substr(7));
  }
  return result;
}

// Whether a line reads as an answer line to a person but not to Moodle:
// "Answer: B", "ANSWER : B".
bool LooksLikeAnswerLine(std::string_view line) {
  std::string_view text = Trim(line);
  if (text.size() < 6) return false;
  std::string word(text.substr(0, 6));
  for (char& c : word) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return word == "ANSWER" && StartsWith(Trim(text.substr(6)), ":");
}

// Why an option letter is not the one expected at its place, or "".
std::string OptionLetterProblem(char letter, std::size_t index) {
  const auto byte = static_cast<unsigned char>(letter);
  if (IsCyrillicLetter(byte)) {
    return "отговорът е означен с кирилската буква " + Shown(std::string_view(&letter, 1)) +
           "; Aiken иска латинските A), B), C), D) или A., B., C., D.";
  }
  if (letter >= 'a' && letter <= 'z') {
    return "отговорът е означен с малката буква „" + std::string(1, letter) +
           "“; Aiken иска главни латински букви A–D";
  }
  if (index >= 4) return "повече от четири отговора; въпросът на тест тук има точно четири";
  const char expected = static_cast<char>('A' + index);
  if (letter != expected) {
    return "отговорът е означен с „" + std::string(1, letter) + "“, а на това място се очаква „" +
           std::string(1, expected) + "“ (отговорите вървят A, B, C, D)";
  }
  return "";
}

// Why an ANSWER line's value gives no right answer among four, or "". Moodle
// takes the first character of the value and nothing else.
std::string AnswerValueProblem(std::string_view value) {
  if (value.empty()) return "след ANSWER: липсва буквата на верния отговор";
  const char first = value[0];
  if (first >= 'A' && first <= 'D') return "";
  if (IsCyrillicLetter(static_cast<unsigned char>(first))) {
    return "верният отговор е даден с кирилската буква " + Shown(value.substr(0, 1)) +
           "; трябва да е латинска A, B, C или D";
  }
  if (first >= 'a' && first <= 'd') {
    return "верният отговор е даден с малката буква " + Shown(value.substr(0, 1)) +
           "; трябва да е главна A, B, C или D";
  }
  return "ANSWER: " + Shown(value) + " не започва с буква от A до D";
}

// What both readers keep of what they found: the first refusals and notices
// and how many there are, and how many questions went to the sink.
class Findings {
 public:
  explicit Findings(QuestionSink sink) : sink_(std::move(sink)) {}

  void Refuse(std::int64_t line, std::string message) {
    ++result_.refusal_count;
    if (result_.refusals.size() < kExchangeProblemsKept) {
      result_.refusals.push_back({line, std::move(message)});
    }
  }
  void Notice(std::int64_t line, std::string message) {
    ++result_.notice_count;
    if (result_.notices.size() < kExchangeProblemsKept) {
      result_.notices.push_back({line, std::move(message)});
    }
  }
  void Take(ExchangeQuestion&& question) {
    ++questions_;
    sink_(std::move(question));
  }
  ExchangeFile& Result() { return result_; }

  ExchangeFile Finish() {
    if (questions_ == 0 && result_.refusal_count == 0) {
      Refuse(1, "във файла няма нито един въпрос");
    }
    return std::move(result_);
  }

 private:
  QuestionSink sink_;
  ExchangeFile result_;
  std::int64_t questions_ = 0;
};

// Reads Aiken line by line: a question's text, its options, its ANSWER line.
// After a refusal the rest of the question up to the next blank line is not
// read, so that the next question is found.
class AikenReader : public ExchangeReader {
 public:
  explicit AikenReader(QuestionSink sink) : found_(std::move(sink)) {}

  void Line(std::string_view line) override {
    ++number_;
    const std::string_view text = Trim(line);
    if (text.empty()) {
      if (state_ == State::kText || state_ == State::kOptions) Unfinished(number_);
      state_ = State::kBetween;
      return;
    }
    if (state_ == State::kSkip) return;
    // Moodle passes over a line shorter than two bytes of UTF-8: one ASCII
    // character.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
      found_.Notice(number_, "редът " + Shown(text) +
                                 " е пропуснат: Moodle пропуска редове, по-къси от два знака");
      return;
    }
    switch (state_) {
      case State::kBetween:
        if (ClassifyAiken(line, false).kind != LineKind::kText) {
          Refuse(number_, "очаква се текстът на въпрос, а редът " + Shown(line) +
                              " е отговор или ANSWER: (Moodle чете като отговор всеки ред, "
                              "който започва с главна латинска буква и „.“ или „)“)");
          return;
        }
        question_ = ExchangeQuestion();
        question_.line = number_;
        question_.text = std::string(text);
        text_lines_ = 1;
        options_ = 0;
        state_ = State::kText;
        return;
      case State::kText: {
        const AikenLine classified = ClassifyAiken(line, true);
        if (classified.kind == LineKind::kText) {
          question_.text += ' ';
          question_.text += text;
          ++text_lines_;
          return;
        }
        if (text_lines_ > 1) {
          found_.Notice(question_.line,
                        "въпросът е на " + Number(text_lines_) + " реда; събран е в един ред");
        }
        state_ = State::kOptions;
        Option(line, classified);
        return;
      }
      case State::kOptions:
        Option(line, ClassifyAiken(line, true));
        return;
      case State::kSkip:
        return;
    }
  }

  ExchangeFile Finish() override {
    if (state_ == State::kText || state_ == State::kOptions) Unfinished(number_);
    return found_.Finish();
  }

 private:
  enum class State { kBetween, kText, kOptions, kSkip };

  void Refuse(std::int64_t line, std::string message) {
    found_.Refuse(line, std::move(message));
    state_ = State::kSkip;
  }

  // A question that a blank line or the end of the file cut short.
  void Unfinished(std::int64_t line) {
    found_.Refuse(line, state_ == State::kText
                            ? "въпросът няма отговори A), B), C), D) и ред ANSWER:"
                            : "след отговорите липсва ред ANSWER: с буквата на верния отговор");
  }

  void Option(std::string_view line, const AikenLine& classified) {
    if (classified.kind == LineKind::kText) {
      Refuse(number_, "редът " + Shown(line) +
                          (LooksLikeAnswerLine(line)
                               ? " не е ред ANSWER: за Moodle, който го чете само с главни букви "
                                 "и с „:“ веднага след ANSWER"
                               : " не е нито отговор (A. …), нито ANSWER: с верния отговор"));
      return;
    }
    if (classified.kind == LineKind::kAnswer) {
      Answer(classified.rest);
      return;
    }
    if (const std::string problem = OptionLetterProblem(classified.letter, options_);
        !problem.empty()) {
      Refuse(number_, problem);
      return;
    }
    if (classified.rest.empty()) {
      Refuse(number_, "отговор " + std::string(1, classified.letter) + " е празен");
      return;
    }
    question_.answers[options_++] = std::string(classified.rest);
  }

  void Answer(std::string_view value) {
    if (options_ != 4) {
      Refuse(question_.line, FourAnswersNeeded(options_));
      return;
    }
    if (const std::string problem = AnswerValueProblem(value); !problem.empty()) {
      Refuse(number_, problem);
      return;
    }
    question_.letter = value[0];
    if (value.size() > 1) {
      found_.Notice(number_, "след буквата на верния отговор има още " + Shown(value.substr(1)) +
                                 ": Moodle взема само първия знак, " +
                                 std::string(1, question_.letter));
    }
    state_ = State::kBetween;
    if (const std::string problem = QuizTextProblem(question_); !problem.empty()) {
      found_.Refuse(question_.line, problem);
      return;
    }
    found_.Take(std::move(question_));
  }

  Findings found_;
  State state_ = State::kBetween;
  std::int64_t number_ = 0;
  ExchangeQuestion question_;
  std::int64_t text_lines_ = 0;
  std::size_t options_ = 0;
};

// ---- GIFT ----

constexpr std::string_view kEscapable = "~=#{}:";

// A question of a GIFT file: its lines joined with LF. A comment line inside
// it leaves an empty line, so that the LF before an offset count its line.
struct GiftChunk {
  std::string text;
  std::int64_t first_line = 0;
  std::optional<std::int32_t> points;

  std::int64_t LineAt(std::size_t offset) const {
    const std::size_t end = std::min(offset, text.size());
    return first_line +
           static_cast<std::int64_t>(std::count(text.begin(), text.begin() + end, '\n'));
  }
};

// Whether a GIFT escape starts at `at`: a backslash before one of GIFT's
// special characters, another backslash or n. Any other backslash is text.
bool IsEscape(std::string_view text, std::size_t at) {
  return text[at] == '\\' && at + 1 < text.size() &&
         (kEscapable.find(text[at + 1]) != std::string_view::npos || text[at + 1] == '\\' ||
          text[at + 1] == 'n');
}

// The first `wanted` at or after `from` that no backslash escapes.
std::size_t FindUnescaped(std::string_view text, std::string_view wanted, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (IsEscape(text, at)) {
      ++at;
      continue;
    }
    if (text.substr(at, wanted.size()) == wanted) return at;
  }
  return std::string_view::npos;
}

// The last `wanted` that no backslash escapes.
std::size_t FindLastUnescaped(std::string_view text, std::string_view wanted) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = FindUnescaped(text, wanted, 0); at != std::string_view::npos;
       at = FindUnescaped(text, wanted, at + 1)) {
    last = at;
  }
  return last;
}

// GIFT's escapes undone; the escape \n becomes a line break.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsEscape(text, at)) {
      out += text[at + 1] == 'n' ? '\n' : text[at + 1];
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

// The formats a GIFT text may name in front of it. Moodle's own exporter
// writes one before every text whose format is not the question's.
enum class TextFormat { kMoodle, kHtml, kPlain, kMarkdown };

// Takes a format marker such as "[html]" off the front of `text`, as Moodle
// does, and returns the format; any other "[...]" stays text.
TextFormat TakeFormat(std::string_view& text, TextFormat default_format) {
  if (!StartsWith(text, "[")) return default_format;
  const std::size_t end = text.find(']');
  if (end == std::string_view::npos) return default_format;
  static const struct {
    std::string_view name;
    TextFormat format;
  } kFormats[] = {{"moodle", TextFormat::kMoodle},
                  {"html", TextFormat::kHtml},
                  {"plain", TextFormat::kPlain},
                  {"markdown", TextFormat::kMarkdown}};
  for (const auto& known : kFormats) {
    if (text.substr(1, end - 1) == known.name) {
      text.remove_prefix(end + 1);
      return known.format;
    }
  }
  return default_format;
}

// The characters HTML entities name that a Bulgarian text is likely to use.
std::optional<char32_t> NamedEntity(std::string_view name) {
  static const struct {
    std::string_view name;
    char32_t code;
  } kEntities[] = {
      {"amp", U'&'},         {"lt", U'<'},          {"gt", U'>'},          {"quot", U'"'},
      {"apos", U'\''},       {"nbsp", U'\u00A0'},   {"laquo", U'\u00AB'},  {"raquo", U'\u00BB'},
      {"bdquo", U'\u201E'},  {"ldquo", U'\u201C'},  {"rdquo", U'\u201D'},  {"lsquo", U'\u2018'},
      {"rsquo", U'\u2019'},  {"sbquo", U'\u201A'},  {"ndash", U'\u2013'},  {"mdash", U'\u2014'},
      {"hellip", U'\u2026'}, {"copy", U'\u00A9'},   {"reg", U'\u00AE'},    {"deg", U'\u00B0'},
      {"middot", U'\u00B7'}, {"sect", U'\u00A7'},   {"para", U'\u00B6'},   {"plusmn", U'\u00B1'},
      {"micro", U'\u00B5'},  {"bull", U'\u2022'},   {"euro", U'\u20AC'},   {"trade", U'\u2122'},
      {"shy", U'\u00AD'},    {"times", U'\u00D7'},  {"divide", U'\u00F7'},
  };
  for (const auto& entity : kEntities) {
    if (entity.name == name) return entity.code;
  }
  return std::nullopt;
}

// The character an entity such as "&amp;" or "&#1040;" at the start of `text`
// stands for, and its length; nothing when a browser would show it as written.
std::optional<std::pair<char32_t, std::size_t>> Entity(std::string_view text) {
  const std::size_t end = text.find(';');
  if (end == std::string_view::npos || end < 2 || end > 12) return std::nullopt;
  const std::string_view name = text.substr(1, end - 1);
  if (name[0] != '#') {
    if (const auto code = NamedEntity(name)) return std::make_pair(*code, end + 1);
    return std::nullopt;
  }
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  char32_t code = 0;
  for (char c : digits) {
    int value;
    if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      value = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      value = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
  }
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = U'\uFFFD';
  return std::make_pair(code, end + 1);
}

// Tags after which a browser starts a new line or block; the text shows a
// blank there.
bool BreaksLine(std::string_view tag_name) {
  static constexpr std::string_view kBreaking[] = {
      "br", "p", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6",
      "tr", "td", "th", "table", "hr", "blockquote", "pre", "dt", "dd"};
  return std::find(std::begin(kBreaking), std::end(kBreaking), tag_name) != std::end(kBreaking);
}

// The text of an HTML text (Windows-1251) as a browser shows it on one line:
// tags dropped, a line-breaking tag as a blank, entities as their characters,
// every run of blanks and line breaks as one blank. Raises nothing; a
// character that Windows-1251 lacks comes back in `missing`.
std::string HtmlAsShown(std::string_view html, std::optional<char32_t>& missing) {
  std::string out;
  bool blank = false;
  auto put = [&](char c) {
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  };
  for (std::size_t at = 0; at < html.size(); ++at) {
    const char c = html[at];
    if (c == '<') {
      if (StartsWith(html.substr(at), "<!--")) {
        const std::size_t end = html.find("-->", at + 4);
        at = end == std::string_view::npos ? html.size() : end + 2;
        continue;
      }
      const std::size_t name_at = at + (at + 1 < html.size() && html[at + 1] == '/' ? 2 : 1);
      const std::size_t end = html.find('>', at);
      const bool letter = name_at < html.size() && ((html[name_at] >= 'a' && html[name_at] <= 'z') ||
                                                    (html[name_at] >= 'A' && html[name_at] <= 'Z'));
      if (letter && end != std::string_view::npos) {
        std::string name;
        for (std::size_t i = name_at; i < end && std::isalnum(static_cast<unsigned char>(html[i]));
             ++i) {
          name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
        }
        if (BreaksLine(name)) blank = true;
        at = end;
        continue;
      }
    } else if (c == '&') {
      if (const auto entity = Entity(html.substr(at))) {
        const char32_t code = entity->first;
        at += entity->second - 1;
        if (code == U' ' || code == U'\t' || code == U'\n' || code == U'\r') {
          blank = true;
        } else if (const auto byte = EncodeCp1251(code)) {
          put(static_cast<char>(*byte));
        } else if (!missing) {
          missing = code;
        }
        continue;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      blank = true;
      continue;
    }
    put(c);
  }
  return out;
}

// Line breaks as one blank each, with the blanks around them: a quiz text is
// one line.
std::string JoinLines(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\n') {
      out += text[at];
      continue;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    while (at + 1 < text.size() &&
           (text[at + 1] == '\n' || text[at + 1] == ' ' || text[at + 1] == '\t')) {
      ++at;
    }
    out += ' ';
  }
  return out;
}

// Whether `answer` starts with a weight as Moodle reads one: "%", any
// minus signs, one or two digits, perhaps a point and more digits, "%". The
// weight's text between the signs goes to `weight`, the rest of the answer to
// `rest`.
bool TakeWeight(std::string_view answer, std::string_view& weight, std::string_view& rest) {
  if (!StartsWith(answer, "%")) return false;
  std::size_t at = 1;
  while (at < answer.size() && answer[at] == '-') ++at;
  const auto digits_from = [&](std::size_t from) {
    std::size_t to = from;
    while (to < answer.size() && answer[to] >= '0' && answer[to] <= '9') ++to;
    return to;
  };
  const std::size_t digits_end = digits_from(at);
  if (digits_end == at) return false;
  // One or two digits, a point perhaps, then any digits: so a run of three
  // or more digits is read as two and the rest.
  std::size_t end = digits_end;
  if (end < answer.size() && answer[end] == '.' && digits_end - at <= 2) end = digits_from(end + 1);
  if (end >= answer.size() || answer[end] != '%') return false;
  weight = answer.substr(1, end - 1);
  rest = answer.substr(end + 1);
  return true;
}

// A weight Moodle reads as the whole of the points (100) or none of them (0).
std::optional<bool> WeightIsFull(std::string_view weight) {
  if (weight.find('-') != std::string_view::npos) return std::nullopt;
  const std::size_t point = weight.find('.');
  const std::string_view whole = weight.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : weight.substr(point + 1);
  if (fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
  const std::size_t first = whole.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  if (whole.substr(first) == "100") return true;
  return std::nullopt;
}

class GiftReader : public ExchangeReader {
 public:
  explicit GiftReader(QuestionSink sink) : found_(std::move(sink)) {}

  void Line(std::string_view raw) override {
    const std::int64_t number = ++number_;
    const std::string_view line = Trim(raw);
    if (line.empty()) {
      Finish(chunk_);
      chunk_ = GiftChunk();
    } else if (StartsWith(line, "//")) {
      Comment(line.substr(2), number, chunk_);
      if (!chunk_.text.empty()) chunk_.text += '\n';
    } else {
      if (chunk_.text.empty()) {
        chunk_.first_line = number;
      } else {
        chunk_.text += '\n';
      }
      chunk_.text += line;
    }
  }

  ExchangeFile Finish() override {
    Finish(chunk_);
    chunk_ = GiftChunk();
    return found_.Finish();
  }

 private:
  void Refuse(std::int64_t line, std::string message) { found_.Refuse(line, std::move(message)); }
  void Notice(std::int64_t line, std::string message) { found_.Notice(line, std::move(message)); }

  // The comments a GIFT file written here carries; any other
  // comment is a comment.
  void Comment(std::string_view comment, std::int64_t line, GiftChunk& chunk) {
    const std::string text(Trim(comment));
    const std::string utf8 = DecodeCp1251(text);
    const auto value_of = [&](std::string_view key) -> std::optional<std::string> {
      if (!StartsWith(utf8, key)) return std::nullopt;
      return std::string(Trim(std::string_view(utf8).substr(key.size())));
    };
    const auto number = [&](std::string_view key,
                            const std::string& value) -> std::optional<std::int32_t> {
      const auto parsed = TryIntegerText(value);
      if (!parsed) {
        Refuse(line, "бележката „" + std::string(key) + "“ иска цяло число, а не " + Quoted(value));
      }
      return parsed;
    };
    if (const auto value = value_of("заглавие:")) {
      if (value->find(kEndOfData) != std::string::npos) {
        Refuse(line, "заглавието съдържа знака Ctrl-Z, с който програмата приключва файла");
        return;
      }
      found_.Result().title = EncodeCp1251Text(*value).value_or("");
    } else if (const auto tw = value_of("tw:")) {
      found_.Result().tw = number("tw:", *tw);
    } else if (const auto tri = value_of("tri:")) {
      found_.Result().tri = number("tri:", *tri);
    } else if (const auto points = value_of("точки:")) {
      chunk.points = number("точки:", *points);
    }
  }

  // What a learner is shown of one GIFT text in the format given, as one line
  // of Windows-1251; nothing after a refusal. `what` names the text and
  // `line` is where it starts, for the notices.
  std::optional<std::string> Readable(std::string_view raw, TextFormat format,
                                      const std::string& what, std::int64_t line) {
    const std::string text = Unescape(raw);
    if (format == TextFormat::kHtml) {
      std::optional<char32_t> missing;
      std::string shown = HtmlAsShown(text, missing);
      if (missing) {
        Refuse(line, what + ": знакът „" + Utf8Text(*missing) + "“ (" + CodePointText(*missing) +
                         ") от HTML текста няма място в Windows-1251");
        return std::nullopt;
      }
      return shown;
    }
    if (text.find('\n') == std::string::npos) return std::string(Trim(text));
    Notice(line, what + " е на няколко реда, а тестът тук показва всеки текст на един ред: "
                        "редовете са събрани с интервал");
    return std::string(Trim(JoinLines(text)));
  }

  void FormatNotice(TextFormat format, std::int64_t line) {
    if (format == TextFormat::kHtml && !html_noticed_) {
      html_noticed_ = true;
      Notice(line, "текстът е в HTML: взет е както го показва браузърът (без етикетите, с "
                   "интервал на мястото на <br> и <p>, с &amp; и подобните като знаци)");
    } else if (format == TextFormat::kMarkdown && !markdown_noticed_) {
      markdown_noticed_ = true;
      Notice(line, "текстът е в Markdown: взет е както е написан, без форматирането му");
    }
  }

  void Finish(const GiftChunk& chunk) {
    if (chunk.text.empty()) return;
    html_noticed_ = false;
    markdown_noticed_ = false;
    const std::string_view text = Trim(chunk.text);
    const std::int64_t first_line = chunk.first_line;
    if (StartsWith(text, "$CATEGORY:")) {
      Notice(first_line, "категорията " + Shown(Trim(text.substr(10))) +
                             " е изпусната: тестът тук няма категории");
      return;
    }
    ExchangeQuestion question;
    question.line = first_line;
    question.points = chunk.points;
    std::size_t at = 0;
    if (StartsWith(text, "::")) {
      const std::size_t end = FindUnescaped(text, "::", 2);
      if (end == std::string_view::npos) {
        Refuse(first_line, "заглавието на въпроса не е затворено с ::");
        return;
      }
      Notice(first_line, "заглавието " + Shown(JoinLines(Unescape(text.substr(2, end - 2)))) +
                             " е изпуснато: въпросът на тест тук няма заглавие");
      at = end + 2;
    }
    at = std::min(text.size(), text.find_first_not_of(kBlanks, at));
    const std::size_t open = FindUnescaped(text, "{", at);
    const std::size_t close = FindUnescaped(text, "}", at);
    if (open == std::string_view::npos && close == std::string_view::npos) {
      Refuse(first_line, "няма отговори в { }: това е описание, а не въпрос");
      return;
    }
    if (open == std::string_view::npos || close < open) {
      Refuse(chunk.LineAt(close), "затварящата } е без отваряща { пред нея");
      return;
    }
    if (close == std::string_view::npos) {
      Refuse(chunk.LineAt(open), "отговорите, започнати с {, не са затворени с }");
      return;
    }
    // Moodle reads text after the answers as a question with a missing word,
    // and shows a blank in place of the answers; but not when the question
    // ends with "}".
    const bool ends_with_brace = FindLastUnescaped(text, "}") == text.size() - 1;
    std::string question_raw(text.substr(at, open - at));
    if (!ends_with_brace) {
      question_raw += "_____";
      Notice(chunk.LineAt(close),
             "въпрос с липсваща дума: на мястото на отговорите е поставено „_____“, както го "
             "показва Moodle");
    }
    question_raw += text.substr(close + 1);
    std::string_view question_text = question_raw;
    const TextFormat format = TakeFormat(question_text, TextFormat::kMoodle);
    FormatNotice(format, first_line);
    const auto readable = Readable(question_text, format, "въпросът", first_line);
    if (!readable) return;
    question.text = *readable;
    if (question.text.empty()) {
      Refuse(first_line, "текстът на въпроса е празен");
      return;
    }
    if (!Answers(chunk, text, open + 1, close, format, question)) return;
    if (const std::string problem = QuizTextProblem(question); !problem.empty()) {
      Refuse(first_line, problem);
      return;
    }
    found_.Take(std::move(question));
  }

  // Reads the answers between `begin` and `end` of `text` (the chunk's text
  // trimmed) as Moodle reads them; false after a refusal.
  bool Answers(const GiftChunk& chunk, std::string_view text, std::size_t begin, std::size_t end,
               TextFormat question_format, ExchangeQuestion& question) {
    const std::size_t offset = static_cast<std::size_t>(text.data() - chunk.text.data());
    const auto line_at = [&](std::size_t at) { return chunk.LineAt(offset + at); };
    std::string_view body = text.substr(begin, end - begin);
    const std::int64_t line = line_at(begin);
    if (const std::size_t general = FindLastUnescaped(body, "####");
        general != std::string_view::npos) {
      Notice(line_at(begin + general),
             "общата обратна връзка " + Shown(JoinLines(Unescape(Trim(body.substr(general + 4))))) +
                 " е изпусната: тестът тук няма обратна връзка");
      body = body.substr(0, general);
    }
    const std::string_view trimmed = Trim(body);
    if (trimmed.empty()) {
      Refuse(line, "празни { }: въпрос със свободен отговор (есе) не се поддържа");
      return false;
    }
    if (trimmed[0] == '#') {
      Refuse(line, "{#…}: въпрос с числов отговор не се поддържа");
      return false;
    }
    // Moodle decides by the first sign it finds: a ~ makes a question with
    // choices, and only without one do = and -> make a matching question.
    if (FindUnescaped(body, "~", 0) == std::string_view::npos) {
      if (FindUnescaped(body, "=", 0) != std::string_view::npos &&
          FindUnescaped(body, "->", 0) != std::string_view::npos) {
        Refuse(line, "въпрос за съпоставяне (->) не се поддържа");
        return false;
      }
      std::string word(Trim(trimmed.substr(0, trimmed.find('#'))));
      std::transform(word.begin(), word.end(), word.begin(),
                     [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
      if (word == "T" || word == "F" || word == "TRUE" || word == "FALSE") {
        Refuse(line,
               "въпрос „вярно/невярно“ (" + word + ") не се поддържа: нужни са четири отговора");
        return false;
      }
      Refuse(line,
             "само верни отговори (=) без грешни (~): въпрос с кратък отговор не се "
             "поддържа");
      return false;
    }

    // Each answer as Moodle reads it: its weight, its feedback after #, its
    // format marker; one Moodle leaves empty is dropped. Only the first five
    // kept are read in full: a fifth is already one too many.
    struct Read {
      bool right;
      std::int64_t line;
      std::string text;
    };
    std::vector<Read> kept;
    std::size_t kept_count = 0;
    std::size_t right = 0;
    std::vector<std::string> dropped;  // letters as written, the first four
    std::size_t dropped_count = 0;
    std::optional<Problem> shown_empty;  // the first answer a browser shows empty
    const std::size_t body_at = static_cast<std::size_t>(body.data() - text.data());
    // Takes the answer written from `from` (its = or ~) to `to`; false after
    // a refusal.
    const auto take = [&](std::size_t index, std::size_t from, std::size_t to) {
      const std::size_t answer_at = body_at + from + 1;
      const auto answer_line = [&] { return line_at(answer_at); };
      std::string_view rest = Trim(body.substr(from + 1, to - from - 1));
      bool is_right = body[from] == '=';
      std::string_view weight;
      std::string_view after_weight;
      if (TakeWeight(rest, weight, after_weight)) {
        if (is_right) {
          if (kept_count < 5) {
            Notice(answer_line(), "след = Moodle не чете тежест: „%" + DecodeCp1251(weight) +
                                      "%“ остава част от текста на верния отговор, както го "
                                      "показва Moodle (пишете ~%100%… или само =…)");
          }
        } else if (const auto full = WeightIsFull(weight)) {
          is_right = *full;
          rest = after_weight;
        } else {
          Refuse(answer_line(), "отговор с тежест в проценти (" + Shown(rest.substr(0, 8)) +
                                    "): тук верният отговор е точно един и носи всички точки на "
                                    "въпроса");
          return false;
        }
      }
      const std::size_t feedback = FindUnescaped(rest, "#", 0);
      const std::string_view said =
          feedback == std::string_view::npos ? std::string_view() : rest.substr(feedback + 1);
      const std::size_t said_at =
          feedback == std::string_view::npos
              ? 0
              : static_cast<std::size_t>(rest.data() - text.data()) + feedback;
      rest = Trim(rest.substr(0, feedback));
      const TextFormat format = TakeFormat(rest, question_format);
      // Moodle drops an answer whose text is empty as written.
      if (Trim(Unescape(rest)).empty()) {
        if (dropped.size() < 4) dropped.push_back(LetterName(index));
        ++dropped_count;
        return true;
      }
      right += is_right ? 1 : 0;
      if (kept_count++ >= 5) return true;
      const std::string name = "отговор " + LetterName(kept.size());
      if (feedback != std::string_view::npos) {
        Notice(line_at(said_at), "обратната връзка " + Shown(JoinLines(Unescape(Trim(said)))) +
                                     " на " + name + " е изпусната: тестът тук няма обратна връзка");
      }
      FormatNotice(format, answer_line());
      const auto readable = Readable(rest, format, name, answer_line());
      if (!readable) return false;
      if (readable->empty() && !shown_empty) shown_empty = Problem{answer_line(), name};
      kept.push_back({is_right, answer_line(), *readable});
      return true;
    };
    std::size_t start = std::string_view::npos;
    std::size_t index = 0;
    for (std::size_t at = 0; at <= body.size(); ++at) {
      if (at < body.size() && IsEscape(body, at)) {
        ++at;
        continue;
      }
      const bool marker = at < body.size() && (body[at] == '=' || body[at] == '~');
      if (!marker && at < body.size()) continue;
      if (start == std::string_view::npos) {
        if (!Trim(body.substr(0, at)).empty()) {
          Refuse(line, "текст преди първия отговор: " + Shown(Trim(body.substr(0, at))) +
                           "; всеки отговор започва с = (верен) или ~ (грешен)");
          return false;
        }
      } else if (!take(index++, start, at)) {
        return false;
      }
      start = at;
    }

    if (right != 1) {
      Refuse(line, "верните отговори (=) са " + Number(static_cast<std::int64_t>(right)) +
                       "; тук верният отговор е точно един");
      return false;
    }
    if (kept_count != 4) {
      std::string message = FourAnswersNeeded(kept_count);
      if (!dropped.empty()) {
        message = "отговор " + dropped.front() + " е празен и Moodle го изпуска; " + message;
      }
      Refuse(line, message);
      return false;
    }
    if (shown_empty) {
      Refuse(shown_empty->line, shown_empty->message + " е празен, както го показва браузърът");
      return false;
    }
    if (dropped_count > dropped.size()) {
      Notice(line, "празните отговори (" + Number(static_cast<std::int64_t>(dropped_count)) +
                       ") са изпуснати, както ги изпуска Moodle; остават четири");
    } else {
      for (const std::string& letter : dropped) {
        Notice(line, "отговор " + letter +
                         " е празен и е изпуснат, както го изпуска Moodle; остават четири");
      }
    }
    for (std::size_t i = 0; i < 4; ++i) {
      question.answers[i] = kept[i].text;
      if (kept[i].right) question.letter = static_cast<char>('A' + i);
    }
    return true;
  }

  Findings found_;
  std::int64_t number_ = 0;
  GiftChunk chunk_;
  bool html_noticed_ = false;
  bool markdown_noticed_ = false;
};

// Feeds the lines of ConvertToQuizFile's output (each ends in CR LF but
// perhaps the last) to `reader`; the questions come back in the file.
ExchangeFile ReadWhole(std::string_view text, ExchangeReader& reader,
                       std::vector<ExchangeQuestion>& questions) {
  for (std::size_t start = 0; start < text.size();) {
    const LineSpan line = FindLineEnd(text, start);
    reader.Line(text.substr(start, line.end - start));
    start = line.next;
  }
  ExchangeFile file = reader.Finish();
  file.questions = std::move(questions);
  return file;
}

}  // namespace

std::unique_ptr<ExchangeReader> MakeAikenReader(QuestionSink sink) {
  return std::make_unique<AikenReader>(std::move(sink));
}

std::unique_ptr<ExchangeReader> MakeGiftReader(QuestionSink sink) {
  return std::make_unique<GiftReader>(std::move(sink));
}

ExchangeFile ReadAiken(std::string_view cp1251) {
  std::vector<ExchangeQuestion> questions;
  AikenReader reader([&](ExchangeQuestion&& question) { questions.push_back(std::move(question)); });
  return ReadWhole(cp1251, reader, questions);
}

ExchangeFile ReadGift(std::string_view cp1251) {
  std::vector<ExchangeQuestion> questions;
  GiftReader reader([&](ExchangeQuestion&& question) { questions.push_back(std::move(question)); });
  return ReadWhole(cp1251, reader, questions);
}

}  // namespace quiz
