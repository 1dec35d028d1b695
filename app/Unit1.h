// SPDX-License-Identifier: GPL-3.0-or-later
// The question window: the quiz title, one question with its four answers as
// option buttons, and the button that settles the question and moves on.
//
// Keys: Enter does what a click on the button does; 1 to 4, the Latin A to D
// and the Cyrillic А, Б, В, Г choose an answer (not with Alt, which is left to
// the "&" shortcuts of the answer texts). The arrow keys move between the
// answers, Tab and Shift+Tab between the answers and the button, and Space
// on the button presses it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/QuizData.h"
#include "core/QuizProgress.h"
#include "toolkit/Widgets.h"

class QLabel;
class QRadioButton;

namespace quiz {

class MnemonicLabel;
class SpeedButton;

class TForm1 : public QWidget {
 public:
  // Creates the window and runs FormCreate, which loads the quiz from
  // `quiz_path`; a failure is reported and the window is created all the same.
  // `quiz_ended` is called when the last question is settled, before this
  // window closes (the program shows the result window from it).
  explicit TForm1(const std::string& quiz_path = kQuizFileName,
                  std::function<void()> quiz_ended = {});

  const TQuizData& Data() const { return data_; }
  const TQuizProgress& Progress() const { return progress_; }

  // Puts question k and its answers on screen, in the order question, A, B,
  // C, D. Raises "List index out of bounds (k)" at the first list that has no
  // entry k; the texts set before it stay. The checked option is untouched.
  void ShowQuestion(std::int32_t k);

  // The click on "СЛЕДВАЩ ВЪПРОС": scores the checked answer, clears the
  // choice and shows the next question or ends the quiz. On a failure nothing
  // changes: the same question stays, with its choice.
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FormCreate(const std::string& quiz_path);
  std::optional<char> CheckedLetter() const;
  QRadioButton* AnswerForKey(const QKeyEvent& event) const;
  void HandleKey(QKeyEvent* event);
  void UncheckAll();
  void DescribeAnswers();

  TQuizData data_;
  TQuizProgress progress_;
  const std::function<void()> quiz_ended_;
  bool centred_ = false;
  KeyRepeats repeats_;

  QLabel* Image1;
  MnemonicLabel* Panel1;
  MnemonicLabel* StaticText1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton4;
  SpeedButton* SpeedButton1;
};

}  // namespace quiz
