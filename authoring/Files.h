// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a teacher's file whole, telling what a path names, and saying
// what a failed file operation means.
#pragma once

#include <string>
#include <sys/types.h>

namespace quiz {

// All the bytes of a file, read as the program reads its quiz: a folder,
// device or FIFO is refused. Raises a failure saying in words why the open or
// a read failed, with the program's own message for it in brackets
// ("файлът не съществува (File not found)").
std::string ReadWholeFile(const std::string& path);

// What a system error number means, in words a teacher can read. On Windows
// the numbers are its own (GetLastError), as the run-time's I/O messages are.
std::string ErrorInWords(int error_number);

// What a file that is not a regular one is, in a word or two: "папка",
// "устройство", "канал (FIFO)", ...
std::string KindOf(mode_t mode);

// Whether two paths name one file (one device and inode, or on Windows one
// volume and file index, so links count);
// false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace quiz
