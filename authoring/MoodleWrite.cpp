// SPDX-License-Identifier: GPL-3.0-or-later
// Writing quiz files from exchange questions (through core's quiz file
// writer), and Aiken and GIFT files from quiz files.
#include "authoring/Moodle.h"

#include <functional>
#include <optional>

#include "authoring/Check.h"
#include "authoring/Wording.h"
#include "core/QuizFileWriter.h"
#include "core/QuizLayout.h"
#include "runtime/Cp1251.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

constexpr std::string_view kBlanks = " \t\v\f";

std::string Number(std::int64_t value) { return DecimalText(value); }

bool HasEdgeBlanks(std::string_view text) {
  return !text.empty() && (kBlanks.find(text.front()) != std::string_view::npos ||
                           kBlanks.find(text.back()) != std::string_view::npos);
}

// What both writers check and gather: the questions a format can carry.
struct Gathered {
  std::vector<ExchangeQuestion> questions;  // texts UTF-8 here
  std::vector<std::string> points;          // as the file has them
  std::vector<Problem> refusals;
  std::int64_t edge_blanks = 0;  // texts whose blanks at an end are lost
};

// `extra` adds the format's own refusals of question k's texts.
Gathered Gather(const TQuizData& data, const RawFile& file, const ActionNames& names,
                const std::function<void(std::int64_t, const ExchangeQuestion&,
                                         std::vector<Problem>&)>& extra) {
  Gathered result;
  const std::int64_t announced = data.Questions.Count();
  const std::int64_t in_file = QuestionsInFile(file, data);
  if (announced == 0) {
    result.refusals.push_back({kCountLine, "тестът няма нито един въпрос"});
    return result;
  }
  if (in_file < announced || file.LineCount() < QuestionLine(in_file - 1, kPoints)) {
    result.refusals.push_back(
        {kCountLine, "ред 5 обявява " + Number(announced) +
                         " въпроса, а във файла няма редове за всички (проверете го с " +
                         names.check + ")"});
    return result;
  }
  for (std::int64_t k = 0; k < in_file; ++k) {
    ExchangeQuestion question;
    question.line = QuestionLine(k, 0);
    question.text = data.Questions.At(k);
    const TextList* lists[] = {&data.AnswersA, &data.AnswersB, &data.AnswersC, &data.AnswersD};
    for (std::size_t i = 0; i < 4; ++i) question.answers[i] = lists[i]->At(k);
    const std::string letter = data.Correct.At(k);
    const std::size_t before = result.refusals.size();
    if (!IsAnswerLetter(letter)) {
      result.refusals.push_back(
          {QuestionLine(k, kLetter),
           "буквата на верния отговор " + Quoted(letter) +
               " не е точно A, B, C или D: програмата не би приела нито един отговор за верен, "
               "а Moodle няма как да го каже"});
    } else {
      question.letter = letter[0];
    }
    if (question.text.find_first_not_of(kBlanks) == std::string::npos) {
      result.refusals.push_back({QuestionLine(k, kQuestionText), "въпросът е празен"});
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (question.answers[i].find_first_not_of(kBlanks) == std::string::npos) {
        result.refusals.push_back({QuestionLine(k, kAnswerA + static_cast<std::int64_t>(i)),
                                   "отговор " + std::string(1, static_cast<char>('A' + i)) +
                                       " е празен, а Moodle не приема празен отговор"});
      }
    }
    extra(k, question, result.refusals);
    if (result.refusals.size() != before) continue;
    result.edge_blanks += HasEdgeBlanks(question.text) ? 1 : 0;
    for (const std::string& answer : question.answers) {
      result.edge_blanks += HasEdgeBlanks(answer) ? 1 : 0;
    }
    result.points.push_back(data.Points.At(k));
    result.questions.push_back(std::move(question));
  }
  return result;
}

std::string EdgeBlanksLost(std::int64_t count) {
  return "интервалите в началото или края на " + Number(count) +
         " текста (Moodle ги маха, и при внасяне обратно също се махат)";
}

std::string TitleOf(const TQuizData& data) { return data.Title.value_or(""); }

// GIFT's special characters behind a backslash.
std::string GiftEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Whether the lines of `file` that the program never reads are those an
// import writes, with nothing after the last line: only then does a quiz
// come back from Moodle with every line as it was.
bool HasOnlyStandardFreeLines(const RawFile& file, std::int64_t count) {
  for (std::int64_t line = 1; line <= LinesNeeded(count); ++line) {
    const std::optional<std::string> text = LabelLine(line, count);
    if (text && file.Line(line) != *EncodeCp1251Text(*text)) return false;
  }
  for (std::int64_t line = LinesNeeded(count) + 1; line <= file.LineCount(); ++line) {
    if (!file.Line(line).empty()) return false;
  }
  return true;
}

constexpr char kFreeLinesLost[] =
    "редовете, които програмата не чете (надписи като „Въпрос 1:“ и „Точки:“, редове след "
    "края): при внасяне се пишат като в примерния тест";

}  // namespace

std::string MakeQuizFile(const std::vector<ExchangeQuestion>& questions,
                         const std::vector<std::int32_t>& points, const QuizSettings& settings) {
  TQuizData data;
  data.Title = DecodeCp1251(settings.title);
  std::int64_t total = 0;
  for (std::size_t k = 0; k < questions.size(); ++k) {
    const ExchangeQuestion& question = questions[k];
    data.Questions.Append(question.text);
    data.AnswersA.Append(question.answers[0]);
    data.AnswersB.Append(question.answers[1]);
    data.AnswersC.Append(question.answers[2]);
    data.AnswersD.Append(question.answers[3]);
    data.Correct.Append(std::string_view(&question.letter, 1));
    data.Points.Append(Number(points[k]));
    total += points[k];
  }
  data.max = Number(total);
  data.tw = Number(settings.tw);
  data.tri = Number(settings.tri);
  return QuizFileBytes(data);
}

ExportedFile WriteAiken(const TQuizData& data, const RawFile& file, const ActionNames& names) {
  ExportedFile result;
  Gathered gathered = Gather(
      data, file, names,
      [](std::int64_t k, const ExchangeQuestion& question, std::vector<Problem>& refusals) {
        // Aiken tells a question from an option or the answer line only by
        // how the line starts.
        const std::size_t first = question.text.find_first_not_of(kBlanks);
        if (first == std::string::npos) return;
        const std::string_view text = std::string_view(question.text).substr(first);
        const bool option_like = text.size() >= 2 && text[0] >= 'A' && text[0] <= 'Z' &&
                                 (text[1] == '.' || text[1] == ')') &&
                                 (text.size() == 2 || text[2] == ' ' || text[2] == '\t');
        std::string upper(text.substr(0, 6));
        for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        if (option_like || upper == "ANSWER") {
          refusals.push_back({QuestionLine(k, kQuestionText),
                              "въпросът започва като " +
                                  std::string(option_like ? "отговор (A. …)" : "ред ANSWER:") +
                                  ", а Aiken не би го различил от него"});
        }
      });
  result.refusals = std::move(gathered.refusals);
  if (!result.refusals.empty()) return result;

  for (const ExchangeQuestion& question : gathered.questions) {
    const auto trimmed = [](const std::string& text) {
      const std::size_t first = text.find_first_not_of(kBlanks);
      return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    };
    result.text += trimmed(question.text) + "\n";
    for (std::size_t i = 0; i < 4; ++i) {
      result.text +=
          std::string(1, static_cast<char>('A' + i)) + ". " + trimmed(question.answers[i]) + "\n";
    }
    result.text += std::string("ANSWER: ") + question.letter + "\n\n";
  }

  std::string points;
  bool all_same = true;
  for (const std::string& value : gathered.points)
    all_same = all_same && value == gathered.points[0];
  result.lost.push_back("заглавието " + Quoted(TitleOf(data)) + " (при внасяне: " + names.title +
                        ")");
  result.lost.push_back(
      all_same
          ? "точките: всеки въпрос носи " + Quoted(gathered.points[0]) + " (при внасяне: " +
                names.points + ")"
          : "точките, които са различни по въпроси (при внасяне всички получават една "
            "стойност, " + names.points + ")");
  result.lost.push_back("max " + Quoted(data.max) + " (при внасяне става сборът от точките), tw " +
                        Quoted(data.tw) + " и tri " + Quoted(data.tri) + " (при внасяне: " +
                        names.thresholds + ")");
  if (gathered.edge_blanks > 0) result.lost.push_back(EdgeBlanksLost(gathered.edge_blanks));
  if (!HasOnlyStandardFreeLines(file, data.Questions.Count()))
    result.lost.push_back(kFreeLinesLost);
  return result;
}

ExportedFile WriteGift(const TQuizData& data, const RawFile& file, const ActionNames& names) {
  ExportedFile result;
  Gathered gathered = Gather(
      data, file, names,
      [&data](std::int64_t k, const ExchangeQuestion& question, std::vector<Problem>& refusals) {
        const std::size_t first = question.text.find_first_not_of(kBlanks);
        if (first != std::string::npos && question.text.compare(first, 2, "//") == 0) {
          refusals.push_back({QuestionLine(k, kQuestionText),
                              "въпросът започва с //, а GIFT чете такъв ред като бележка"});
        }
        // GIFT has no escape for these: Moodle would read a matching
        // question, or a weight in percent.
        for (std::size_t i = 0; i < 4; ++i) {
          const std::string& answer = question.answers[i];
          const std::size_t start = answer.find_first_not_of(kBlanks);
          const std::int64_t line = QuestionLine(k, kAnswerA + static_cast<std::int64_t>(i));
          if (answer.find("->") != std::string::npos) {
            refusals.push_back({line,
                                "отговорът съдържа „->“, а GIFT чете такъв въпрос като "
                                "съпоставяне"});
          } else if (start != std::string::npos && answer[start] == '%') {
            refusals.push_back({line,
                                "отговорът започва с %, а GIFT чете това като тежест в "
                                "проценти"});
          }
        }
        if (!TryIntegerText(data.Points.At(k))) {
          refusals.push_back({QuestionLine(k, kPoints),
                              "точките " + Quoted(data.Points.At(k)) +
                                  " не са цяло число и не могат да се запишат в бележка"});
        }
      });
  result.refusals = std::move(gathered.refusals);
  if (!result.refusals.empty()) return result;

  std::int64_t total = 0;
  for (const std::string& points : gathered.points) total += *TryIntegerText(points);
  result.text =
      "// Тест от Tamsor Quiz във формата GIFT на Moodle.\n"
      "// Moodle пропуска бележките с //; " + names.import_gift + " чете обратно\n"
      "// заглавието, tw, tri и точките на всеки въпрос от тях.\n";
  if (data.Title) {
    result.text += "// заглавие: " + *data.Title + "\n";
  } else {
    result.lost.push_back("заглавието: файлът няма ред 3");
  }
  result.text += "// max: " + data.max + "\n";
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"tw", data.tw},
                                    std::pair<std::string, std::string>{"tri", data.tri}}) {
    if (const auto number = TryIntegerText(value)) {
      result.text += "// " + name + ": " + Number(*number) + "\n";
    } else {
      result.lost.push_back(name + " " + Quoted(value) + ", което не е цяло число");
    }
  }
  result.text += "\n";
  for (std::size_t k = 0; k < gathered.questions.size(); ++k) {
    const ExchangeQuestion& question = gathered.questions[k];
    result.text += "// точки: " + Number(*TryIntegerText(gathered.points[k])) + "\n";
    // A text that starts with "[" could be taken for a format marker such as
    // [html]; a marker of its own keeps it text.
    result.text += (question.text.find_first_not_of(kBlanks) != std::string::npos &&
                            question.text[question.text.find_first_not_of(kBlanks)] == '['
                        ? "[plain]"
                        : "") +
                   GiftEscaped(question.text) + " {\n";
    for (std::size_t i = 0; i < 4; ++i) {
      result.text += (question.letter == 'A' + static_cast<char>(i) ? "=" : "~") +
                     GiftEscaped(question.answers[i]) + "\n";
    }
    result.text += "}\n\n";
  }
  if (const auto max = TryRealText(data.max, '.'); !max || *max != static_cast<double>(total)) {
    result.lost.push_back("max " + Quoted(data.max) +
                          " като такъв: при внасяне max става сборът от точките, " + Number(total));
  }
  if (gathered.edge_blanks > 0) result.lost.push_back(EdgeBlanksLost(gathered.edge_blanks));
  if (!HasOnlyStandardFreeLines(file, data.Questions.Count()))
    result.lost.push_back(kFreeLinesLost);
  return result;
}

}  // namespace quiz
