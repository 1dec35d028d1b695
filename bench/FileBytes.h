// The floor of loading: the whole file read into memory and its line ends
// found, with nothing kept. No loader can do less with the same file.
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

}  // namespace quiz::bench
