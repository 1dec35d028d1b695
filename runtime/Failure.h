// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one failure type: an exception that carries one message text.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Longest text a message quotes, in characters; a longer one is cut there and
// ends in "…". A quiz file's line can be megabytes long, and a message box
// quoting all of it takes seconds to lay out.
inline constexpr std::size_t kMaxQuotedLength = 4095;

// `text` (UTF-8) as a message quotes it: whole, or its first kMaxQuotedLength
// characters and "…". Never cuts a character in two.
inline std::string QuotedInMessage(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Every byte but a UTF-8 continuation byte begins a character.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxQuotedLength) return std::string(text.substr(0, at)) + "…";
  }
  return std::string(text);
}

}  // namespace quiz
