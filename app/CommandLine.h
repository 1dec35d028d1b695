// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line:  tamsor-quiz [--choose] [QUIZ]
//
// Installed on a desktop, the program is told which quiz to open, as desktop
// programs are told which document: QUIZ is a quiz file, whatever its name,
// or a folder whose main.tmz is read. Without QUIZ it reads main.tmz in the
// current folder, as it always has, unless the desktop entry's --choose asks
// for a file chooser instead. Qt's own options (-platform, -style ...) are
// taken out by the QApplication before these are read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quiz {

// What a command line asks for. `complaint` is not empty when the command
// line is wrong: one line that says why.
struct TCommandLine {
  enum class TRequest { kQuiz, kHelp, kVersion };
  TRequest request = TRequest::kQuiz;
  std::optional<std::string> quiz;  // QUIZ as given
  bool choose = false;              // --choose: ask for the quiz when none is given
  std::string complaint;
};

// Reads the arguments that follow the program's name. "--" ends the options,
// so that a quiz whose name begins with "-" can be given. --help and --version
// win over anything else, a wrong argument included. Never fails.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The texts that --help and --version print.
std::string HelpText();
std::string VersionText();

// Answers --help and --version on standard output, before Qt looks for a
// display, so that both work in a text console too: returns the exit status 0
// for them, and nothing for any other command line.
std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]);

// Reads the command line that the QApplication left, and finds the quiz file
// it names (core/QuizFolder.h), or main.tmz of the current folder. A wrong
// command line is told in one line on standard error and gives the exit
// status 2; --choose without QUIZ asks with the file chooser, and its Cancel
// gives the exit status 0. Call it once the application is set up.
struct TQuizToOpen {
  std::optional<std::string> path;  // none: end with `status`
  int status = 0;
};
TQuizToOpen QuizToOpen(int argc, char* argv[]);

}  // namespace quiz
