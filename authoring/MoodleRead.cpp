// SPDX-License-Identifier: GPL-3.0-or-later
// Reading Moodle's Aiken and GIFT files into questions of a quiz file.
#include "authoring/Moodle.h"

#include <algorithm>

#include "authoring/Wording.h"
#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {
namespace {

// A GIFT question keeps its line breaks as LF; blanks around them do not count.
constexpr std::string_view kBlanks = " \t\v\f\n";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The lines of ConvertToQuizFile's output: every line ends in CR LF but
// perhaps the last.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

// A Windows-1251 text in quotation marks, for a message.
std::string Shown(std::string_view cp1251, std::size_t limit = 40) {
  return Quoted(DecodeCp1251(cp1251), limit);
}

std::string Number(std::int64_t value) { return DecimalText(value); }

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
    texts.push_back(
        {"отговор " + std::string(1, static_cast<char>('A' + i)), &question.answers[i]});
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

// With `loose`, an option marked with a small or a Cyrillic letter counts as
// an option too (to be refused with the reason); the first line of a question
// is never read so, since it may start with an initial ("И. Вазов е ...").
AikenLine ClassifyAiken(std::string_view line, bool loose) {
  const std::string_view text = Trim(line);
  AikenLine result;
  if (text.size() >= 2 && (text[1] == '.' || text[1] == ')') &&
      (text.size() == 2 || text[2] == ' ' || text[2] == '\t')) {
    const auto first = static_cast<unsigned char>(text[0]);
    if ((first >= 'A' && first <= 'Z') ||
        (loose && ((first >= 'a' && first <= 'z') || IsCyrillicLetter(first)))) {
      result.kind = LineKind::kOption;
      result.letter = text[0];
      result.rest = Trim(text.substr(2));
      return result;
    }
  }
  std::string upper(text.substr(0, 7));
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  if (upper == "ANSWER:" || (upper == "ANSWER " && text.find(':') != std::string_view::npos &&
                             Trim(text.substr(6, text.find(':') - 6)).empty())) {
    result.kind = LineKind::kAnswer;
    result.rest = Trim(text.substr(text.find(':') + 1));
  }
  return result;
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

// Why an ANSWER line's value is not the right letter of four options, or "".
std::string AnswerValueProblem(std::string_view value) {
  if (value.empty()) return "след ANSWER: липсва буквата на верния отговор";
  if (value.size() == 1 && value[0] >= 'A' && value[0] <= 'D') return "";
  const std::size_t letters = static_cast<std::size_t>(
      std::count_if(value.begin(), value.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  if (letters > 1) {
    return "ANSWER: " + Shown(value) +
           " дава няколко верни отговора; тук верният отговор е точно един";
  }
  if (value.size() == 1 && IsCyrillicLetter(static_cast<unsigned char>(value[0]))) {
    return "верният отговор е даден с кирилската буква " + Shown(value) +
           "; трябва да е латинска A, B, C или D";
  }
  if (value.size() == 1 && value[0] >= 'a' && value[0] <= 'd') {
    return "верният отговор е даден с малката буква " + Shown(value) +
           "; трябва да е главна A, B, C или D";
  }
  return "ANSWER: " + Shown(value) + " не е буква от A до D";
}

class AikenReader {
 public:
  explicit AikenReader(std::string_view text) : lines_(SplitLines(text)) {}

  ExchangeFile Take() {
    while (SkipBlankLines()) Question();
    if (result_.questions.empty() && result_.refusals.empty()) {
      Refuse(1, "във файла няма нито един въпрос");
    }
    return std::move(result_);
  }

 private:
  std::int64_t LineNumber() const { return static_cast<std::int64_t>(at_) + 1; }
  bool AtEnd() const { return at_ >= lines_.size(); }
  bool Blank() const { return Trim(lines_[at_]).empty(); }

  bool SkipBlankLines() {
    while (!AtEnd() && Blank()) ++at_;
    return !AtEnd();
  }

  void Refuse(std::int64_t line, std::string message) {
    result_.refusals.push_back({line, std::move(message)});
  }

  // After a refusal: the rest of the question up to the next blank line is
  // not read, so that the next question is found.
  void SkipQuestion() {
    while (!AtEnd() && !Blank()) ++at_;
  }

  void Question() {
    ExchangeQuestion question;
    question.line = LineNumber();
    std::int64_t text_lines = 0;
    while (!AtEnd() && !Blank() &&
           ClassifyAiken(lines_[at_], text_lines > 0).kind == LineKind::kText) {
      if (text_lines++ > 0) question.text += ' ';
      question.text += Trim(lines_[at_]);
      ++at_;
    }
    if (text_lines == 0) {
      Refuse(LineNumber(), "очаква се текстът на въпрос, а редът " + Shown(lines_[at_]) +
                               " е отговор или ANSWER:");
      SkipQuestion();
      return;
    }
    if (text_lines > 1) {
      result_.notices.push_back(
          {question.line, "въпросът е на " + Number(text_lines) + " реда; събран е в един ред"});
    }
    std::size_t options = 0;
    while (!AtEnd() && !Blank()) {
      const AikenLine line = ClassifyAiken(lines_[at_], true);
      if (line.kind != LineKind::kOption) break;
      if (const std::string problem = OptionLetterProblem(line.letter, options); !problem.empty()) {
        Refuse(LineNumber(), problem);
        SkipQuestion();
        return;
      }
      if (line.rest.empty()) {
        Refuse(LineNumber(), "отговор " + std::string(1, line.letter) + " е празен");
        SkipQuestion();
        return;
      }
      question.answers[options++] = std::string(line.rest);
      ++at_;
    }
    if (AtEnd() || Blank()) {
      Refuse(AtEnd() ? static_cast<std::int64_t>(lines_.size()) : LineNumber(),
             options == 0 ? "въпросът няма отговори A), B), C), D) и ред ANSWER:"
                          : "след отговорите липсва ред ANSWER: с буквата на верния отговор");
      return;
    }
    const AikenLine answer = ClassifyAiken(lines_[at_], true);
    if (answer.kind != LineKind::kAnswer) {
      Refuse(LineNumber(), "редът " + Shown(lines_[at_]) +
                               " не е нито отговор (A. …), нито ANSWER: с верния отговор");
      SkipQuestion();
      return;
    }
    if (options != 4) {
      Refuse(question.line, FourAnswersNeeded(options));
      ++at_;
      SkipQuestion();
      return;
    }
    if (const std::string problem = AnswerValueProblem(answer.rest); !problem.empty()) {
      Refuse(LineNumber(), problem);
      ++at_;
      SkipQuestion();
      return;
    }
    question.letter = answer.rest[0];
    ++at_;
    if (const std::string problem = QuizTextProblem(question); !problem.empty()) {
      Refuse(question.line, problem);
      return;
    }
    result_.questions.push_back(std::move(question));
  }

  std::vector<std::string_view> lines_;
  std::size_t at_ = 0;
  ExchangeFile result_;
};

// ---- GIFT ----

constexpr std::string_view kEscapable = "~=#{}:";

// A question of a GIFT file: its lines joined with LF, comments left out,
// and where each line starts, to tell the line of any place in it.
struct GiftChunk {
  std::string text;
  std::vector<std::pair<std::size_t, std::int64_t>> starts;  // offset, line
  std::optional<std::int32_t> points;

  std::int64_t LineAt(std::size_t offset) const {
    std::int64_t line = starts.front().second;
    for (const auto& [start, number] : starts) {
      if (start > offset) break;
      line = number;
    }
    return line;
  }
};

// The first `wanted` at or after `from` that no backslash escapes.
// Whether a GIFT escape starts at `at`: a backslash before one of GIFT's
// special characters, another backslash or n. Any other backslash is text.
bool IsEscape(std::string_view text, std::size_t at) {
  return text[at] == '\\' && at + 1 < text.size() &&
         (kEscapable.find(text[at + 1]) != std::string_view::npos || text[at + 1] == '\\' ||
          text[at + 1] == 'n');
}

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

// GIFT's escapes undone; a line break (or the escape \n) becomes a blank,
// since a quiz text is one line.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size()) {
      const char next = text[at + 1];
      if (kEscapable.find(next) != std::string_view::npos || next == '\\') {
        out += next;
        ++at;
        continue;
      }
      if (next == 'n') {
        out += ' ';
        ++at;
        continue;
      }
    }
    out += c == '\n' ? ' ' : c;
  }
  return std::string(Trim(out));
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Whether an answer starts with a weight in percent, such as %50% or %-25%.
bool IsWeight(std::string_view answer) {
  if (answer.empty() || answer[0] != '%') return false;
  const std::size_t end = answer.find('%', 1);
  if (end == std::string_view::npos || end == 1) return false;
  const std::string_view number = answer.substr(1, end - 1);
  return number.find_first_not_of("-+0123456789.") == std::string_view::npos;
}

class GiftReader {
 public:
  explicit GiftReader(std::string_view text) : lines_(SplitLines(text)) {}

  ExchangeFile Take() {
    GiftChunk chunk;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::int64_t number = static_cast<std::int64_t>(i) + 1;
      const std::string_view line = Trim(lines_[i]);
      if (line.empty()) {
        Finish(chunk);
        chunk = GiftChunk();
      } else if (StartsWith(line, "//")) {
        Comment(line.substr(2), number, chunk);
      } else {
        if (!chunk.text.empty()) chunk.text += '\n';
        chunk.starts.push_back({chunk.text.size(), number});
        chunk.text += line;
      }
    }
    Finish(chunk);
    if (result_.questions.empty() && result_.refusals.empty()) {
      Refuse(1, "във файла няма нито един въпрос");
    }
    return std::move(result_);
  }

 private:
  void Refuse(std::int64_t line, std::string message) {
    result_.refusals.push_back({line, std::move(message)});
  }
  void Notice(std::int64_t line, std::string message) {
    result_.notices.push_back({line, std::move(message)});
  }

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
      result_.title = EncodeCp1251Text(*value).value_or("");
    } else if (const auto tw = value_of("tw:")) {
      result_.tw = number("tw:", *tw);
    } else if (const auto tri = value_of("tri:")) {
      result_.tri = number("tri:", *tri);
    } else if (const auto points = value_of("точки:")) {
      chunk.points = number("точки:", *points);
    }
  }

  void Finish(const GiftChunk& chunk) {
    if (chunk.text.empty()) return;
    const std::string_view text = chunk.text;
    const std::int64_t first_line = chunk.starts.front().second;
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
      Notice(first_line, "заглавието " + Shown(Unescape(text.substr(2, end - 2))) +
                             " е изпуснато: въпросът на тест тук няма заглавие");
      at = end + 2;
    }
    at = std::min(text.size(), text.find_first_not_of(" \t\n", at));
    for (std::string_view format : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
      if (!StartsWith(text.substr(at), format)) continue;
      if (format == "[html]" || format == "[markdown]") {
        Notice(chunk.LineAt(at),
               "форматът " + std::string(format) + " е изпуснат: текстът е взет както е написан");
      }
      at += format.size();
      break;
    }
    const std::size_t open = FindUnescaped(text, "{", at);
    if (open == std::string_view::npos) {
      Refuse(first_line, "няма отговори в { }: това е описание, а не въпрос");
      return;
    }
    const std::size_t close = FindUnescaped(text, "}", open + 1);
    if (close == std::string_view::npos) {
      Refuse(chunk.LineAt(open), "отговорите, започнати с {, не са затворени с }");
      return;
    }
    const std::string_view after = Trim(text.substr(close + 1));
    if (!after.empty()) {
      Refuse(chunk.LineAt(close),
             "след отговорите има още текст " + Shown(after) +
                 ": въпрос с липсваща дума в средата не се поддържа, отговорите трябва да са в "
                 "края");
      return;
    }
    question.text = Unescape(text.substr(at, open - at));
    if (question.text.empty()) {
      Refuse(first_line, "текстът на въпроса е празен");
      return;
    }
    if (!Answers(chunk, open + 1, close, question)) return;
    if (const std::string problem = QuizTextProblem(question); !problem.empty()) {
      Refuse(first_line, problem);
      return;
    }
    result_.questions.push_back(std::move(question));
  }

  // Reads the answers between `begin` and `end`; false after a refusal.
  bool Answers(const GiftChunk& chunk, std::size_t begin, std::size_t end,
               ExchangeQuestion& question) {
    const std::string_view text = chunk.text;
    std::string_view body = text.substr(begin, end - begin);
    const std::int64_t line = chunk.LineAt(begin);
    const std::string_view trimmed = Trim(body);
    if (trimmed.empty()) {
      Refuse(line, "празни { }: въпрос със свободен отговор (есе) не се поддържа");
      return false;
    }
    if (trimmed[0] == '#') {
      Refuse(line, "{#…}: въпрос с числов отговор не се поддържа");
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
    if (FindUnescaped(body, "->", 0) != std::string_view::npos) {
      Refuse(line, "въпрос за съпоставяне (->) не се поддържа");
      return false;
    }
    if (const std::size_t general = FindUnescaped(body, "####", 0);
        general != std::string_view::npos) {
      Notice(chunk.LineAt(begin + general), "общата обратна връзка " +
                                                Shown(Unescape(body.substr(general + 4))) +
                                                " е изпусната: тестът тук няма обратна връзка");
      body = body.substr(0, general);
    }

    struct Answer {
      bool right;
      std::size_t offset;  // in the chunk
      std::string_view text;
    };
    std::vector<Answer> answers;
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at <= body.size(); ++at) {
      const bool marker = at < body.size() && (body[at] == '=' || body[at] == '~');
      if (at < body.size() && IsEscape(body, at)) {
        ++at;
        continue;
      }
      if (!marker && at < body.size()) continue;
      if (start == std::string_view::npos) {
        if (!Trim(body.substr(0, at)).empty()) {
          Refuse(line, "текст преди първия отговор: " + Shown(Trim(body.substr(0, at))) +
                           "; всеки отговор започва с = (верен) или ~ (грешен)");
          return false;
        }
      } else {
        answers.push_back(
            {body[start] == '=', begin + start + 1, body.substr(start + 1, at - start - 1)});
      }
      start = at;
    }

    std::size_t right = 0;
    for (const Answer& answer : answers) right += answer.right ? 1 : 0;
    if (right == answers.size()) {
      Refuse(line,
             "само верни отговори (=) без грешни (~): въпрос с кратък отговор не се "
             "поддържа");
      return false;
    }
    for (const Answer& answer : answers) {
      if (IsWeight(answer.text)) {
        Refuse(chunk.LineAt(answer.offset),
               "отговор с тежест в проценти (" + Shown(answer.text.substr(0, 8)) +
                   "): тук верният отговор е точно един и носи всички точки на въпроса");
        return false;
      }
    }
    if (right != 1) {
      Refuse(line, "верните отговори (=) са " + Number(static_cast<std::int64_t>(right)) +
                       "; тук верният отговор е точно един");
      return false;
    }
    if (answers.size() != 4) {
      Refuse(line, FourAnswersNeeded(answers.size()));
      return false;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
      std::string_view answer = answers[i].text;
      const char letter = static_cast<char>('A' + i);
      if (const std::size_t feedback = FindUnescaped(answer, "#", 0);
          feedback != std::string_view::npos) {
        Notice(chunk.LineAt(answers[i].offset + feedback),
               "обратната връзка " + Shown(Unescape(answer.substr(feedback + 1))) + " на отговор " +
                   std::string(1, letter) + " е изпусната: тестът тук няма обратна връзка");
        answer = answer.substr(0, feedback);
      }
      question.answers[i] = Unescape(answer);
      if (question.answers[i].empty()) {
        Refuse(chunk.LineAt(answers[i].offset), "отговор " + std::string(1, letter) + " е празен");
        return false;
      }
      if (answers[i].right) question.letter = letter;
    }
    return true;
  }

  std::vector<std::string_view> lines_;
  ExchangeFile result_;
};

}  // namespace

ExchangeFile ReadAiken(std::string_view cp1251) { return AikenReader(cp1251).Take(); }

ExchangeFile ReadGift(std::string_view cp1251) { return GiftReader(cp1251).Take(); }

}  // namespace quiz
