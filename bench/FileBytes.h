// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of loading. A streaming read passes the file through one small
// buffer and counts its line ends in bulk, as `wc -l` does: the least any
// reader of the file does. Reading the whole file into memory and finding
// its line ends adds the cost of fresh memory, as a loader that keeps the
// texts pays it;
// streaming it into memory reserved at once, in huge pages, is the least a
// loader that keeps every byte can pay for it, and doing so a line at a
// time the least a loader that keeps it line by line pays.
#pragma once

#include <cstddef>
#include <string>

namespace quiz::bench {

// The size of the file at `path` in bytes; raises the I/O failure when it
// cannot be examined.
std::size_t FileSize(const std::string& path);

// Reads all of the file into one buffer and counts its CR bytes; raises the
// I/O failure of a failed open or read.
std::size_t ReadAndFindLineEnds(const std::string& path);

// Reads the file through a fixed 64 KiB buffer and counts its CR bytes; the
// same failures.
std::size_t StreamAndCountLineEnds(const std::string& path);

// Reads the file through a fixed 64 KiB buffer into one array reserved for
// the file's size (runtime/LargeArray.h: huge pages), counting its CR bytes;
// the same failures, and std::bad_alloc when memory runs out.
std::size_t StreamAndKeep(const std::string& path);

// The same, finding each line's end with a memchr call of its own and
// appending the line's bytes on their own, as a loader that keeps the file
// line by line must; returns the number of CR bytes.
std::size_t StreamAndKeepEachLine(const std::string& path);

}  // namespace quiz::bench
