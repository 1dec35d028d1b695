// SPDX-License-Identifier: GPL-3.0-or-later
// How quiz-check names the steps the library's messages send a teacher on to.
#pragma once

#include "authoring/ActionNames.h"

namespace quiz {

inline const ActionNames kCommandNames = {
    "quiz-check", "quiz-check --convert", "quiz-check --from-gift", "--title", "--points",
    "--tw, --tri", "quiz-check --to-gift",
};

}  // namespace quiz
