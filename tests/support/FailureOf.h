// SPDX-License-Identifier: GPL-3.0-or-later
// The message of the failure an action raises, for tests and fuzz targets.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Failure.h"

namespace quiz {

// Runs `action`; returns the message of the Failure it raised (NUL bytes and
// all), or nothing when it raised none. Any other exception goes on.
inline std::optional<std::string> FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  return std::nullopt;
}

}  // namespace quiz
