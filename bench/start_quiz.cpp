// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up exactly as app/quiz.cpp does it (its command line,
// quiz::TDisplayCheck, quiz::SetUpApplication and quiz::TProgram), ending as
// soon as the question window is on screen. Without arguments it reads
// main.tmz from the current folder, as the program does.
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "bench/ExposeQuit.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = quiz::AnswerWithoutDisplay(argc, argv)) return *status;
  quiz::TDisplayCheck display_check;
  QApplication application(argc, argv);
  display_check.Passed();
  quiz::bench::ExposeQuit quit_when_shown(&application);
  quiz::SetUpApplication();
  const quiz::TQuizToOpen quiz = quiz::QuizToOpen(argc, argv);
  if (!quiz.path) return quiz.status;
  quiz::TProgram program(*quiz.path);
  return QApplication::exec();
}
