// SPDX-License-Identifier: GPL-3.0-or-later
// The one way failures reach the user: every creation, show and click handler
// runs inside the guard, which catches whatever it raises and shows it in the
// error box. Nothing else catches, and nothing crosses Qt's event loop.
#pragma once

#include <functional>
#include <string>

namespace quiz {

// The message as the error box shows it: a "." is appended unless the text is
// empty or its last character's code is at most that of "." (so ")" and "."
// get none, and letters, digits and Cyrillic do).
std::string ReportText(const std::string& message);

// Longest text the error box shows, in characters: a longer one is cut with
// an ellipsis "…", so that even a huge message cannot stall the box nor make
// it taller than the screen. It leaves room for a message that quotes a whole
// entry of 4095 characters.
inline constexpr int kMaxShownLength = 5000;

// Shows the modal error box (captioned with the application's name, as the
// program set it up; critical icon, one OK button) over the window beneath
// it, to which it belongs, and waits until the user dismisses it. The box
// shows its whole caption and ReportText(message) cut to kMaxShownLength,
// wrapped to its width, even within a long word.
void ReportError(const std::string& message);

// Runs a handler; a failure it raises is shown by ReportError and the program
// goes on with whatever the handler had done before it.
void RunGuarded(const std::function<void()>& handler);

}  // namespace quiz
