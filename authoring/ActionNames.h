// SPDX-License-Identifier: GPL-3.0-or-later
// The words for what a teacher can do next. Some messages of the library send
// the teacher on to another step (convert the file, check it, give the
// import a title); the caller says how that step is named where the teacher
// is: a command line names its options, a window would name its buttons.
#pragma once

#include <string>

namespace quiz {

struct ActionNames {
  std::string check;        // checking a quiz file
  std::string convert;      // turning a UTF-8 text into a quiz file
  std::string import_gift;  // reading a GIFT file into a quiz file
  std::string title;        // the title an import is given
  std::string points;       // the points each imported question is given
  std::string thresholds;   // the grading thresholds an import is given
  std::string export_gift;  // writing a quiz file as GIFT
};

}  // namespace quiz
