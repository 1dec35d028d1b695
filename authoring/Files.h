// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a teacher's file whole, and telling what a path names.
#pragma once

#include <string>
#include <sys/types.h>

namespace quiz {

// All the bytes of a file, read as the program reads its quiz: a folder,
// device or FIFO is refused. Raises the I/O failure of the open or of a read.
std::string ReadWholeFile(const std::string& path);

// What a file that is not a regular one is, in a word or two: "папка",
// "устройство", "канал (FIFO)", ...
std::string KindOf(mode_t mode);

// Whether two paths name one file (one device and inode, so links count);
// false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace quiz
