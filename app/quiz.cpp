// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the application, its set-up, its two windows and the
// event loop.
#include <QApplication>

#include "app/Startup.h"

int main(int argc, char* argv[]) {
  quiz::TDisplayCheck display_check;
  QApplication application(argc, argv);
  display_check.Passed();
  quiz::SetUpApplication();
  quiz::TProgram program;
  return QApplication::exec();
}
