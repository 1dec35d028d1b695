// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <cstdio>

#include "app/QuizChooser.h"
#include "core/QuizFolder.h"

namespace quiz {
namespace {

// Turns the program's arguments into a decision, in two passes around the making of the
// QApplication. AnswerWithoutDisplay runs first, while Qt's own options are still among the
// arguments, so it passes over any complaint and acts on help and version alone. QuizToOpen runs
// on what Qt has left, and there a complaint counts. Both parse afresh with ReadCommandLine and
// share no state.
constexpr int kWrongCommandLine = 2;

// Starts at 1 to leave out the program's name; the result is empty when nothing follows it.
std::vector<std::string> Arguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine command;
  bool options_end = false;
  for (const std::string& argument : arguments) {
    // An empty argument and a lone "-" are taken as the quiz. After "--" so is everything else,
    // even "--help".
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      if (command.quiz) {
        // The first complaint is kept: "a.tmz b.tmz --foo" complains of b.tmz, not of --foo.
        if (command.complaint.empty()) {
          command.complaint = "може да се отвори само един тест, а „" + argument + "“ е втори";
        }
      } else {
        command.quiz = argument;
      }
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      command.request = TCommandLine::TRequest::kHelp;
    } else if (argument == "--version") {
      // Help wins over version in either order: a later --help overwrites kVersion, and a later
      // --version leaves kHelp alone.
      if (command.request != TCommandLine::TRequest::kHelp) {
        command.request = TCommandLine::TRequest::kVersion;
      }
    } else if (argument == "--choose") {
      command.choose = true;
    } else if (command.complaint.empty()) {
      command.complaint = "непозната настройка „" + argument + "“";
    }
  }
  // Done after the loop, since a wrong argument may stand before or after --help.
  if (command.request != TCommandLine::TRequest::kQuiz) command.complaint.clear();
  return command;
}

std::string HelpText() {
  return R"(Употреба: tamsor-quiz [--choose] [ТЕСТ]

Задава на ученика теста от ТЕСТ, въпрос по въпрос, и му поставя оценка от
Слаб(2) до Отличен(6).

ТЕСТ е файл с тест с каквото и да е име или папка, от която се чете main.tmz.
Без ТЕСТ програмата чете main.tmz в текущата папка. Ако в папката няма
main.tmz, а има точно един файл със същото име с други главни и малки букви
(MAIN.TMZ от флашка, подготвена под Windows), се чете той.

  --choose    без ТЕСТ: пита за файла с тест в прозорец за избор на файл,
              който започва от домашната папка; "Отказ" завършва програмата.
              Така я стартира записът в менюто.
  --help      този текст
  --version   версията на програмата

Работят и настройките на Qt (например -platform, -style).

Изходен код: 0 - програмата е завършила (или изборът на файл е отказан);
1 - няма графичен дисплей; 2 - командата е грешна (причината е на един ред на
стандартния изход за грешки).
)";
}

std::string VersionText() { return "tamsor-quiz " QUIZ_VERSION "\n"; }

std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]) {
  const TCommandLine command = ReadCommandLine(Arguments(argc, argv));
  switch (command.request) {
    case TCommandLine::TRequest::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case TCommandLine::TRequest::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::TRequest::kQuiz:
      break;
  }
  return std::nullopt;
}

TQuizToOpen QuizToOpen(int argc, char* argv[]) {
  const TCommandLine command = ReadCommandLine(Arguments(argc, argv));
  if (!command.complaint.empty()) {
    std::fprintf(stderr, "tamsor-quiz: %s (вижте tamsor-quiz --help)\n",
                 command.complaint.c_str());
    return {std::nullopt, kWrongCommandLine};
  }
  // A named quiz goes before --choose, so the chooser opens only without one. Its empty result
  // leaves `status` at 0.
  if (command.quiz) return {QuizFileOf(*command.quiz)};
  if (command.choose) return {ChooseQuizFile()};
  return {QuizFileIn("")};
}

}  // namespace quiz
