// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: its command line, the application, its set-up, its two
// windows and the event loop.
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = quiz::AnswerWithoutDisplay(argc, argv)) return *status;
  quiz::TDisplayCheck display_check;
  QApplication application(argc, argv);  // takes Qt's own options out of argv
  display_check.Passed();
  quiz::SetUpApplication();
  const quiz::TQuizToOpen quiz = quiz::QuizToOpen(argc, argv);
  if (!quiz.path) return quiz.status;
  quiz::TProgram program(*quiz.path);
  return QApplication::exec();
}
