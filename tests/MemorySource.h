// A byte source in memory for tests of file reading: hands out its bytes in
// chunks of a chosen size, and can fail with an I/O error after some bytes.
#pragma once

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "runtime/Failure.h"
#include "runtime/TextFile.h"

namespace quiz {

class MemorySource : public ByteSource {
 public:
  MemorySource(std::string bytes, std::size_t chunk, std::optional<int> error_after = {})
      : bytes_(std::move(bytes)), chunk_(chunk), error_after_(error_after) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (error_after_ && position_ >= static_cast<std::size_t>(*error_after_)) {
      throw Failure(IoErrorMessage(EIO));
    }
    std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
    bytes_.copy(buffer, count, position_);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::optional<int> error_after_;
  std::size_t position_ = 0;
};

}  // namespace quiz
