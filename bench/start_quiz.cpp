// The program's start-up exactly as app/quiz.cpp does it (quiz::SetUpApplication
// and quiz::TProgram),
// ending as soon as the question window is on screen. Reads main.tmz from the
// current folder.
#include <QApplication>

#include "bench/ExposeQuit.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quiz::bench::ExposeQuit quit_when_shown(&application);
  quiz::SetUpApplication();
  quiz::TProgram program;
  return QApplication::exec();
}
