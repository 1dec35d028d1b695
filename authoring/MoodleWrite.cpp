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

// The blanks Moodle trims from the ends of every line and text it reads.
constexpr std::string_view kBlanks(" \t\n\r\v\0", 6);

std::string Number(std::int64_t value) { return DecimalText(value); }

bool HasEdgeBlanks(std::string_view text) {
  return !text.empty() && (kBlanks.find(text.front()) != std::string_view::npos ||
                           kBlanks.find(text.back()) != std::string_view::npos);
}

// Why a text with a bare LF cannot go to Moodle: the program shows the LF
// inside the line, and in the exchange file it would start a new line.
std::string LineBreakInside(const std::string& what) {
  return what + " съдържа знак LF без CR пред него: програмата го показва в реда, а във файла за "
                "Moodle той би започнал нов ред и би променил въпроса";
}

// What both writers check of each question before it is written.
struct Gathered {
  std::vector<Problem> refusals;  // the first kExchangeProblemsKept
  std::int64_t refusal_count = 0;
  std::int64_t edge_blanks = 0;  // texts whose blanks at an end are lost
};

// One question at a time, so that only one is held besides the written
// text: `extra` adds the format's own refusals of question k's texts, and
// `write` gets each question (texts UTF-8) and its points as long as none
// has been refused.
Gathered Gather(const TQuizData& data, const RawFile& file, const ActionNames& names,
                const std::function<void(std::int64_t, const ExchangeQuestion&,
                                         std::vector<Problem>&)>& extra,
                const std::function<void(const ExchangeQuestion&, const std::string&)>& write) {
  Gathered result;
  const auto refuse = [&](std::vector<Problem>&& refusals) {
    for (Problem& refusal : refusals) {
      ++result.refusal_count;
      if (result.refusals.size() < kExchangeProblemsKept) result.refusals.push_back(std::move(refusal));
    }
  };
  const std::int64_t announced = data.Questions.Count();
  const std::int64_t in_file = QuestionsInFile(file, data);
  if (announced == 0) {
    refuse({{kCountLine, "тестът няма нито един въпрос"}});
    return result;
  }
  if (in_file < announced || file.LineCount() < QuestionLine(in_file - 1, kPoints)) {
    refuse({{kCountLine, "ред 5 обявява " + Number(announced) +
                             " въпроса, а във файла няма редове за всички (проверете го с " +
                             names.check + ")"}});
    return result;
  }
  for (std::int64_t k = 0; k < in_file; ++k) {
    ExchangeQuestion question;
    question.line = QuestionLine(k, 0);
    question.text = data.Questions.At(k);
    const TextList* lists[] = {&data.AnswersA, &data.AnswersB, &data.AnswersC, &data.AnswersD};
    for (std::size_t i = 0; i < 4; ++i) question.answers[i] = lists[i]->At(k);
    const std::string letter = data.Correct.At(k);
    std::vector<Problem> refusals;
    if (!IsAnswerLetter(letter)) {
      refusals.push_back(
          {QuestionLine(k, kLetter),
           "буквата на верния отговор " + Quoted(letter) +
               " не е точно A, B, C или D: програмата не би приела нито един отговор за верен, "
               "а Moodle няма как да го каже"});
    } else {
      question.letter = letter[0];
    }
    if (question.text.find_first_not_of(kBlanks) == std::string::npos) {
      refusals.push_back({QuestionLine(k, kQuestionText), "въпросът е празен"});
    } else if (question.text.find('\n') != std::string::npos) {
      refusals.push_back({QuestionLine(k, kQuestionText), LineBreakInside("въпросът")});
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const std::int64_t line = QuestionLine(k, kAnswerA + static_cast<std::int64_t>(i));
      const std::string name = "отговор " + std::string(1, static_cast<char>('A' + i));
      if (question.answers[i].find_first_not_of(kBlanks) == std::string::npos) {
        refusals.push_back({line, name + " е празен, а Moodle не приема празен отговор"});
      } else if (question.answers[i].find('\n') != std::string::npos) {
        refusals.push_back({line, LineBreakInside(name)});
      }
    }
    extra(k, question, refusals);
    if (!refusals.empty()) {
      refuse(std::move(refusals));
      continue;
    }
    if (result.refusal_count != 0) continue;
    result.edge_blanks += HasEdgeBlanks(question.text) ? 1 : 0;
    for (const std::string& answer : question.answers) {
      result.edge_blanks += HasEdgeBlanks(answer) ? 1 : 0;
    }
    write(question, data.Points.At(k));
  }
  return result;
}

// Room for the text written of `file`, at once: a text that grows by doubling
// holds its old and new copies for a moment. The text is at most three bytes
// of UTF-8 for each byte of the quiz file, and mostly far less; room that is
// never written costs no memory.
void ReserveRoom(std::string& text, const RawFile& file) {
  text.reserve(file.Bytes().size() * 3 + 4096);
}

// What a format keeps of a text: Moodle trims its ends.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string EdgeBlanksLost(std::int64_t count) {
  return "интервалите в началото или края на " + Number(count) +
         " текста (Moodle ги маха, и при внасяне обратно също се махат)";
}

std::string TitleOf(const TQuizData& data) { return data.Title.value_or(""); }

// GIFT's special characters behind a backslash.
std::string GiftEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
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

void AppendQuestion(TQuizData& data, const ExchangeQuestion& question, std::string_view points) {
  data.Questions.Append(question.text);
  data.AnswersA.Append(question.answers[0]);
  data.AnswersB.Append(question.answers[1]);
  data.AnswersC.Append(question.answers[2]);
  data.AnswersD.Append(question.answers[3]);
  data.Correct.Append(std::string_view(&question.letter, 1));
  data.Points.Append(points);
}

std::string MakeQuizFile(const std::vector<ExchangeQuestion>& questions,
                         const std::vector<std::int32_t>& points, const QuizSettings& settings) {
  TQuizData data;
  data.Title = DecodeCp1251(settings.title);
  std::int64_t total = 0;
  for (std::size_t k = 0; k < questions.size(); ++k) {
    AppendQuestion(data, questions[k], Number(points[k]));
    total += points[k];
  }
  data.max = Number(total);
  data.tw = Number(settings.tw);
  data.tri = Number(settings.tri);
  return QuizFileBytes(data);
}

ExportedFile WriteAiken(const TQuizData& data, const RawFile& file, const ActionNames& names) {
  ExportedFile result;
  ReserveRoom(result.text, file);
  std::optional<std::string> same_points;  // while every question has the same
  bool points_differ = false;
  Gathered gathered = Gather(
      data, file, names,
      [&names](std::int64_t k, const ExchangeQuestion& question, std::vector<Problem>& refusals) {
        // Aiken tells a question from an option or the answer line only by
        // how the line starts, and Moodle passes over a line shorter than
        // two bytes.
        const std::size_t first = question.text.find_first_not_of(kBlanks);
        if (first == std::string::npos) return;
        const std::string_view text = std::string_view(question.text)
                                          .substr(first, question.text.find_last_not_of(kBlanks) -
                                                             first + 1);
        std::string why;
        if (text.size() >= 2 && text[0] >= 'A' && text[0] <= 'Z' &&
            (text[1] == '.' || text[1] == ')')) {
          why = "започва като отговор (" + Quoted(text.substr(0, 2)) +
                "), а Moodle чете такъв ред като отговор и спира внасянето";
        } else if (text.substr(0, 7) == "ANSWER:") {
          why = "започва като ред ANSWER:, а Moodle чете такъв ред като верния отговор";
        } else if (text.size() < 2) {
          why = "е само " + Quoted(text) + ", а Moodle пропуска редове, по-къси от два знака";
        }
        if (!why.empty()) {
          refusals.push_back({QuestionLine(k, kQuestionText),
                              "въпросът " + why + "; Aiken не може да го пренесе, изнесете "
                              "теста в GIFT (" + names.export_gift + ")"});
        }
      },
      [&](const ExchangeQuestion& question, const std::string& points) {
        result.text += Trimmed(question.text);
        result.text += '\n';
        for (std::size_t i = 0; i < 4; ++i) {
          result.text += static_cast<char>('A' + i);
          result.text += ". ";
          result.text += Trimmed(question.answers[i]);
          result.text += '\n';
        }
        result.text += std::string("ANSWER: ") + question.letter + "\n\n";
        if (!same_points) same_points = points;
        points_differ = points_differ || points != *same_points;
      });
  result.refusals = std::move(gathered.refusals);
  result.refusal_count = gathered.refusal_count;
  if (result.refusal_count != 0) {
    std::string().swap(result.text);
    return result;
  }

  result.lost.push_back("заглавието " + Quoted(TitleOf(data)) + " (при внасяне: " + names.title +
                        ")");
  result.lost.push_back(
      !points_differ
          ? "точките: всеки въпрос носи " + Quoted(*same_points) + " (при внасяне: " +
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
  ReserveRoom(result.text, file);
  if (data.Title && data.Title->find('\n') != std::string::npos) {
    result.refusals.push_back({kTitleLine, LineBreakInside("заглавието")});
    result.refusal_count = 1;
    return result;
  }
  result.text =
      "// Тест от Tamsor Quiz във формата GIFT на Moodle.\n"
      "// Moodle пропуска бележките с //; " + names.import_gift + " чете обратно\n"
      "// заглавието, tw, tri и точките на всеки въпрос от тях.\n";
  if (data.Title) {
    result.text += "// заглавие: " + *data.Title + "\n";
    if (HasEdgeBlanks(*data.Title)) {
      result.lost.push_back("интервалите в началото или края на заглавието");
    }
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
  std::int64_t total = 0;
  Gathered gathered = Gather(
      data, file, names,
      [&data](std::int64_t k, const ExchangeQuestion&, std::vector<Problem>& refusals) {
        if (!TryIntegerText(data.Points.At(k))) {
          refusals.push_back({QuestionLine(k, kPoints),
                              "точките " + Quoted(data.Points.At(k)) +
                                  " не са цяло число и не могат да се запишат в бележка"});
        }
      },
      [&](const ExchangeQuestion& question, const std::string& points) {
        const std::int32_t value = *TryIntegerText(points);
        total += value;
        result.text += "// точки: " + Number(value) + "\n";
        // "[plain]" in front of the question makes Moodle show it, and its
        // answers, as plain text, tags and all, as the program shows them. An
        // answer that starts with "[" or "%" gets a marker of its own, so that
        // Moodle takes neither a format nor a weight from it.
        result.text += "[plain]" + GiftEscaped(question.text) + " {\n";
        for (std::size_t i = 0; i < 4; ++i) {
          const std::string& answer = question.answers[i];
          const char start = Trimmed(answer).front();
          result.text += question.letter == 'A' + static_cast<char>(i) ? '=' : '~';
          if (start == '[' || start == '%') result.text += "[plain]";
          result.text += GiftEscaped(answer);
          result.text += '\n';
        }
        result.text += "}\n\n";
      });
  result.refusals = std::move(gathered.refusals);
  result.refusal_count = gathered.refusal_count;
  if (result.refusal_count != 0) {
    std::string().swap(result.text);
    result.lost.clear();
    return result;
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
