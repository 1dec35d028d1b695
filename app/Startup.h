// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up: the application's set-up, then its two windows in
// their order. Shared by the program's entry and its start-up benchmark, so
// that the benchmark measures exactly what the program does.
#pragma once

#include <string>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "core/QuizData.h"

namespace quiz {

// Qt ends the program with abort() and a page of advice when it can open no
// graphical display. While a TDisplayCheck lives, around the making of the
// QApplication, what Qt says is held back; if Qt gives up, the program writes
// the one line "tamsor-quiz: no graphical display is available" on standard
// error and ends with status 1. Passed() (or its end) hands what was held
// back to Qt's usual output.
class TDisplayCheck {
 public:
  TDisplayCheck();
  ~TDisplayCheck() { Passed(); }
  TDisplayCheck(const TDisplayCheck&) = delete;
  TDisplayCheck& operator=(const TDisplayCheck&) = delete;

  void Passed();

 private:
  bool passed_ = false;
};

// Sets up the application once, after the QApplication is made and before
// any window: its name "Tamsor Quiz" (the caption of every error box), its
// icon, and what the window layer relies on (fonts, accessibility).
void SetUpApplication();

// The windows of a running program, and the one place that knows both.
// Creating it creates the question window (which loads the quiz from
// `quiz_path`, before any other window exists), then the result window,
// hidden, and shows the question window. When the quiz ends, the result
// window is shown modally before the question window closes. The result
// window reads the time from `clock`.
class TProgram {
 public:
  explicit TProgram(const std::string& quiz_path = kQuizFileName,
                    TClock clock = SteadyMilliseconds);

  TForm1& QuestionWindow() { return form1_; }
  TForm2& ResultWindow() { return form2_; }

 private:
  TForm1 form1_;
  TForm2 form2_;
};

}  // namespace quiz
