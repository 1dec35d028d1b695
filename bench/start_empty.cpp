// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of start-up: an empty Qt Widgets window of the question window's
// size, built the same way, ending as soon as it is on screen.
//   quiz-bench-empty          the empty window
//   quiz-bench-empty --text   the same with one line of text in it, which
//                             makes Qt load its font database and a font
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "bench/ExposeQuit.h"

int main(int argc, char* argv[]) {
  const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication application(argc, argv);
  quiz::bench::ExposeQuit quit_when_shown(&application);
  QWidget window;
  window.setFixedSize(481, 313);
  if (text) {
    auto* label = new QLabel(QStringLiteral("Коя е столицата на България?"), &window);
    label->move(92, 112);
  }
  window.show();
  return QApplication::exec();
}
