// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a UTF-8 text, as Linux editors save it, into a quiz file the
// program reads: Windows-1251 with CR LF line ends. And writing a file so that
// a failure never leaves half of one behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <string_view>
#include <vector>

namespace quiz {

// Why a character of the text cannot go into a quiz file, and where it is:
// line and column from 1, the column counted in characters.
struct ConversionError {
  std::int64_t line;
  std::int64_t column;
  std::string message;
};

// Errors kept at most: a text in the wrong encoding has one on every line.
inline constexpr std::size_t kConversionErrorsKept = 30;

struct Conversion {
  std::string bytes;  // the quiz file; empty when there are errors
  std::vector<ConversionError> errors;  // the first kConversionErrorsKept
  std::int64_t error_count = 0;         // all of them
};

// Takes the bytes of a file piece by piece, as they are made.
using ByteSink = std::function<void(std::string_view)>;

// Converts a UTF-8 text with or without a byte-order mark. CR LF, LF and a
// lone CR all become CR LF; a last line without a line end stays without one.
// Every character that Windows-1251 lacks is an error; so is the first byte
// that is not well-formed UTF-8, after which the rest is not looked at. A
// UTF-16 text (see Utf16Sign) is refused as such, and nothing else is said.
Conversion ConvertToQuizFile(std::string_view utf8);

// The same, handing the quiz file to `sink` in pieces instead of keeping it:
// memory stays the size of the text. Nothing more is handed on after the
// first error, and what was handed on must then be thrown away.
Conversion ConvertToQuizFile(std::string_view utf8, const ByteSink& sink);

// What a file that is not a regular one is, in a word or two: "папка",
// "устройство", "канал (FIFO)", ...
std::string KindOf(mode_t mode);

// Whether two paths name one file (one device and inode, so links count);
// false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Writes `bytes` to `path`: into a new file in the same folder that has no
// name while it is written (or, where the file system cannot do that, a
// hidden name removed on SIGINT, SIGTERM and SIGHUP), flushed to the disk,
// then given the name `path` in one step. Without `replace` an existing
// `path` is never touched. With it, only a regular file is replaced, and the
// new one keeps its owner, group and permissions (never the set-user-id,
// set-group-id or sticky bit); a symbolic link stays and the file it points
// to is replaced. Raises a failure saying in words what went wrong (an
// existing file, a folder or device in the way, a full disk), and then leaves
// `path` as it was and no file behind. The folder is flushed last; if only
// that fails the file is in place, and a warning text is returned (empty when
// all went well).
std::string WriteFileSafely(const std::string& path, std::string_view bytes, bool replace);

// The same for the bytes `produce` hands to its sink. When `produce` returns
// false, nothing is written and no file is left; the result is then nothing.
// A failure of `produce` goes on, and leaves nothing behind either.
std::optional<std::string> WriteFileSafely(const std::string& path,
                                           const std::function<bool(const ByteSink&)>& produce,
                                           bool replace);

}  // namespace quiz
