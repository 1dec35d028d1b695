// The program's entry: the application, its set-up, its two windows and the
// event loop.
#include <QApplication>

#include "app/Startup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quiz::SetUpApplication();
  quiz::TProgram program;
  return QApplication::exec();
}
