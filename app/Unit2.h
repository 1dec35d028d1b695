// SPDX-License-Identifier: GPL-3.0-or-later
// The result window: the points scored and the grade, on notebook paper.
// "Добре", the close box, Enter, Escape and Space (on "Добре", which takes
// the focus) close it; a key only once the window has been up for half a
// second, and never a repeat of a key held down, so that Enter held or
// pressed twice on the last question cannot close it before the learner has
// seen the grade.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "toolkit/Widgets.h"

class QLabel;

namespace quiz {

class SpeedButton;
struct TQuizData;
struct TQuizProgress;

// Milliseconds on a clock that never goes back; the program reads the
// system's steady clock, tests keep their own time.
using TClock = std::function<std::int64_t()>;
std::int64_t SteadyMilliseconds();

class TForm2 : public QDialog {
 public:
  // Created hidden; reads the grading values from `quiz` and the score from
  // `progress` when shown, so both must outlive the window.
  // `decimal_separator` is the one the file's maximum score uses; `clock`
  // tells how long the window has been up.
  TForm2(const TQuizData& quiz, const TQuizProgress& progress, char decimal_separator,
         TClock clock = SteadyMilliseconds);

  // Runs FormShow, then shows the window modally until it is closed. A
  // failure of FormShow is reported first; the window is shown all the same.
  void ShowModal();

  // Closes the window, ending the modal wait.
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void FormShow();

  const TQuizData& quiz_;
  const TQuizProgress& progress_;
  const char decimal_separator_;
  const TClock clock_;
  std::int64_t shown_at_ = 0;
  KeyRepeats repeats_;

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  SpeedButton* SpeedButton1;
};

}  // namespace quiz
