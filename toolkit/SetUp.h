// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's one set-up for the application.
#pragma once

namespace quiz {

// Sets up, once for the application, what the controls rely on: the font that
// stands in for "MS Sans Serif" and the accessibility factories that announce
// a fixed dialog frame as a window and give speed buttons their press action.
// Call it after the QApplication is made and before any window is.
void SetUpToolkit();

}  // namespace quiz
