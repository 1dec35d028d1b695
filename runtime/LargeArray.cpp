// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of large arrays from the kernel, with mmap and mremap; on
// Windows, WindowsSystem.cpp takes it from the heap.
#include "runtime/LargeArray.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace quiz::large_array {
namespace {

constexpr std::size_t kHugePage = 2u << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// A fresh 2 MiB-aligned mapping of `bytes` (a multiple of 2 MiB), marked
// for huge pages; null when the kernel refuses.
char* MapAligned(std::size_t bytes) {
  void* raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const start = static_cast<char*>(raw);
  char* const aligned = reinterpret_cast<char*>(
      RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  // Give back what lies before and after the aligned part.
  if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
  const std::size_t after = kHugePage - static_cast<std::size_t>(aligned - start);
  if (after != 0) ::munmap(aligned + bytes, after);
  // Only advice: without huge pages the memory works all the same.
  ::madvise(aligned, bytes, MADV_HUGEPAGE);
  return aligned;
}

}  // namespace

Block Grow(const Block& block, std::size_t used, std::size_t bytes) {
  if (bytes < kLargeBlock && !block.mapped) {
    void* grown = std::realloc(block.data, bytes);
    if (grown == nullptr) throw std::bad_alloc();
    return {grown, bytes, false};
  }
  const std::size_t size = RoundUp(bytes, kHugePage);
  char* const grown = MapAligned(size);
  if (grown == nullptr) throw std::bad_alloc();
  if (block.mapped) {
    // The pages move to the head of the new block, huge pages as they are;
    // nothing is copied.
    if (::mremap(block.data, block.bytes, block.bytes, MREMAP_MAYMOVE | MREMAP_FIXED, grown) ==
        MAP_FAILED) {
      ::munmap(grown, size);
      throw std::bad_alloc();
    }
  } else {
    if (used != 0) std::memcpy(grown, block.data, used);
    std::free(block.data);
  }
  return {grown, size, true};
}

void Release(const Block& block) {
  if (block.data == nullptr) return;
  if (block.mapped) {
    ::munmap(block.data, block.bytes);
  } else {
    std::free(block.data);
  }
}

}  // namespace quiz::large_array
