// The program's one failure type: an exception that carries one message text.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace quiz {

// Raised by every operation of the program that fails; caught only at the edge
// of a window handler, which shows the message to the user.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  // The whole message. what() stops at a NUL byte, which a message quoting a
  // quiz file's line may hold; this does not.
  std::string Message() const { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;  // shared, so copies cannot fail
};

}  // namespace quiz
