// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that a failure or an interruption never leaves half of one
// behind: the new bytes go into a temporary file in the same folder, flushed
// to the disk, and only then take the file's name, in one step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Takes the bytes of a file piece by piece, as they are made.
using ByteSink = std::function<void(std::string_view)>;

// What to do when a file of the name exists already.
enum class ExistingFile { kKeep, kReplace };

struct SafeWrite {
  enum class Outcome {
    kWritten,
    kExists,           // a file of the name exists, and was kept
    kNothingProduced,  // the producer gave up; nothing was written
  };
  Outcome outcome = Outcome::kWritten;
  // When the file is written but its folder could not be flushed to the
  // disk, why; empty when all went well.
  std::string warning;
};

// Writes `bytes` to `path`: into a new file in the same folder that has no
// name while it is written (or, where the file system cannot do that, a
// hidden name removed on SIGINT, SIGTERM and SIGHUP), flushed to the disk,
// then given the name `path` in one step. With ExistingFile::kKeep an
// existing `path` (even a symbolic link to nothing) is never touched: the
// outcome is kExists. With kReplace, only a regular file is replaced, and the
// new one keeps its owner, group and permissions (never the set-user-id,
// set-group-id or sticky bit); a symbolic link stays and the file it points
// to is replaced. Raises a failure saying in words what went wrong (a folder
// or device in the way, a full disk), and then leaves `path` as it was and no
// file behind. The folder is flushed last; if only that fails the file is in
// place, and the result's warning says so.
//
// On Windows the new file is a hidden-named one in the same folder that
// Windows itself removes if the run ends before it is complete (Ctrl+C, the
// console closed, the process killed), then moved to `path` in one step,
// written through to the disk; there is no warning. A replaced file's
// attributes and permissions are not carried over, and a symbolic link of
// the name is replaced itself.
SafeWrite WriteFileSafely(const std::string& path, std::string_view bytes, ExistingFile existing);

// The same for the bytes `produce` hands to its sink. When `produce` returns
// false, nothing is written and no file is left: the outcome is
// kNothingProduced. A failure of `produce` goes on, and leaves nothing behind
// either.
SafeWrite WriteFileSafely(const std::string& path,
                          const std::function<bool(const ByteSink&)>& produce,
                          ExistingFile existing);

}  // namespace quiz
