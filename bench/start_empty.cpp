// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of start-up: an empty Qt Widgets window of the question window's
// size, built the same way, ending as soon as it is on screen.
//   quiz-bench-empty          the empty window (a QWidget)
//   quiz-bench-empty --text   a QLabel window of the same size showing one
//                             line of text, which makes Qt load its font
//                             database and a font
//   --stay                    (after either) stays open, for timing it from
//                             outside (bench/fresh_start.py)
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <memory>

#include "bench/ExposeQuit.h"

int main(int argc, char* argv[]) {
  bool text = false;
  bool stay = false;
  for (int i = 1; i < argc; ++i) {
    text |= std::strcmp(argv[i], "--text") == 0;
    stay |= std::strcmp(argv[i], "--stay") == 0;
  }
  QApplication application(argc, argv);
  if (!stay) new quiz::bench::ExposeQuit(&application);
  std::unique_ptr<QWidget> window;
  if (text) {
    auto label = std::make_unique<QLabel>(QStringLiteral("Коя е столицата на България?"));
    label->setAlignment(Qt::AlignCenter);
    window = std::move(label);
  } else {
    window = std::make_unique<QWidget>();
  }
  window->setFixedSize(481, 313);
  window->show();
  return QApplication::exec();
}
