// The program's start-up: the application's title and icon, then its two
// windows in their order. Shared by the program's entry and its start-up
// benchmark, so that the benchmark measures exactly what the program does.
#pragma once

#include "app/Unit1.h"
#include "app/Unit2.h"

namespace quiz {

// The windows of a running program. Creating it sets up the application,
// creates the question window (which loads the quiz, before any other window
// exists), then the result window, hidden, and shows the question window.
class TProgram {
 public:
  TProgram();

 private:
  bool set_up_;  // the application is set up before the windows are made
  TForm1 form1_;
  TForm2 form2_;
};

}  // namespace quiz
