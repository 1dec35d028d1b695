// SPDX-License-Identifier: GPL-3.0-or-later
// What the library reports about one line of a teacher's file: a problem the
// check finds, a question a reader refuses, a part it drops.
#pragma once

#include <cstdint>
#include <string>

namespace quiz {

struct Problem {
  std::int64_t line;    // from 1
  std::string message;  // in Bulgarian, quoting the offending text
};

}  // namespace quiz
