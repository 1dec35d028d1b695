// The program's one failure type: an exception that carries one message text.
#pragma once

#include <stdexcept>
#include <string>

namespace quiz {

// Raised by every operation of the program that fails; caught only at the edge
// of a window handler, which shows the message to the user.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}

  std::string Message() const { return what(); }
};

}  // namespace quiz
