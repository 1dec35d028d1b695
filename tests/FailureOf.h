// The message of the failure an action raises, for tests.
#pragma once

#include <functional>
#include <string>

#include "runtime/Failure.h"

namespace quiz {

// The failure's message, or "(no failure)" when the action raised none.
inline std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  return "(no failure)";
}

}  // namespace quiz
