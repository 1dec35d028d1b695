// The result window: the points scored and the grade, on notebook paper.
// "Добре", the close box, Enter and Escape close it.
#pragma once

#include <QDialog>

class QLabel;

namespace quiz {

class SpeedButton;
struct TQuizData;
struct TQuizProgress;

class TForm2 : public QDialog {
 public:
  // Created hidden; reads the grading values from `quiz` and the score from
  // `progress` when shown, so both must outlive the window.
  // `decimal_separator` is the one the file's maximum score uses.
  TForm2(const TQuizData& quiz, const TQuizProgress& progress, char decimal_separator);

  // Runs FormShow, then shows the window modally until it is closed. A
  // failure of FormShow is reported first; the window is shown all the same.
  void ShowModal();

  // Closes the window, ending the modal wait.
  void SpeedButton1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();

  const TQuizData& quiz_;
  const TQuizProgress& progress_;
  const char decimal_separator_;

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  SpeedButton* SpeedButton1;
};

}  // namespace quiz
