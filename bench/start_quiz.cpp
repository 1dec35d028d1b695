// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up exactly as app/quiz.cpp does it (quiz::TDisplayCheck,
// quiz::SetUpApplication and quiz::TProgram), ending as soon as the question
// window is on screen. Reads main.tmz from the current folder.
#include <QApplication>

#include "bench/ExposeQuit.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
  quiz::TDisplayCheck display_check;
  QApplication application(argc, argv);
  display_check.Passed();
  quiz::bench::ExposeQuit quit_when_shown(&application);
  quiz::SetUpApplication();
  quiz::TProgram program;
  return QApplication::exec();
}
