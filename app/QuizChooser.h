// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser of a start from the desktop's menu, which names no quiz.
#pragma once

#include <optional>
#include <string>

namespace quiz {

// Asks the learner for a quiz file in a modal file chooser: titled
// "Изберете тест", starting in the home folder, showing quiz files (*.tmz, in
// any letter case) or, on request, all files. Qt's own texts in it are in
// Bulgarian where Qt's translations are installed. Returns the chosen file,
// or nothing when the chooser was cancelled or closed.
std::optional<std::string> ChooseQuizFile();

}  // namespace quiz
