// The floor of start-up: an empty Qt Widgets window of the question window's
// size, built the same way, ending as soon as it is on screen.
#include <QApplication>
#include <QWidget>

#include "ExposeQuit.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quiz::bench::ExposeQuit quit_when_shown(&application);
  QWidget window;
  window.setFixedSize(481, 313);
  window.show();
  return QApplication::exec();
}
