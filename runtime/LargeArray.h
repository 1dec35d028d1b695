// SPDX-License-Identifier: GPL-3.0-or-later
// A growing array of plain values for large data, such as the texts of a big
// quiz.
//
// Memory policy: first touching fresh memory costs a page fault every 4 KiB,
// and on virtual machines a fault costs several microseconds, so that filling
// memory costs more than reading a file (about 3 ms a MiB, against 0.1 ms a
// MiB with 2 MiB pages). Past kLargeBlock bytes an array therefore takes its
// memory straight from the kernel, aligned to 2 MiB and marked for
// transparent huge pages (where the kernel offers them only on request, as
// Debian's does), and grows by moving its pages to a larger block with mremap
// instead of copying them. Smaller arrays live on the heap: a huge page would
// cost them more memory than it saves time. Memory that is reserved but never
// written stays free. On Windows, which has no mremap, every array lives on
// the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace quiz {

namespace large_array {

// Arrays from this many bytes on use huge pages.
inline constexpr std::size_t kLargeBlock = 4u << 20;

// Memory of an array: from the heap, or pages from the kernel.
struct Block {
  void* data = nullptr;
  std::size_t bytes = 0;
  bool mapped = false;  // pages from the kernel, given back with munmap
};

// A block of at least `bytes` bytes holding the first `used` bytes of
// `block`, which is gone afterwards. Raises std::bad_alloc and leaves
// `block` as it was when memory runs out.
Block Grow(const Block& block, std::size_t used, std::size_t bytes);

// Gives back a block (one without data: nothing).
void Release(const Block& block);

}  // namespace large_array

template <typename T>
class LargeArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  LargeArray() = default;
  LargeArray(const LargeArray& other) { Append(other.data(), other.size_); }
  LargeArray(LargeArray&& other) noexcept { Swap(other); }
  LargeArray& operator=(const LargeArray& other) {
    LargeArray copy(other);
    Swap(copy);
    return *this;
  }
  LargeArray& operator=(LargeArray&& other) noexcept {
    LargeArray moved(static_cast<LargeArray&&>(other));
    Swap(moved);
    return *this;
  }
  ~LargeArray() { large_array::Release(block_); }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return block_.bytes / sizeof(T); }
  const T* data() const { return static_cast<const T*>(block_.data); }
  const T& operator[](std::size_t index) const { return data()[index]; }

  // Makes room for `count` values in all, growing at least twofold. Raises
  // std::bad_alloc and leaves the array as it was when memory runs out.
  void Reserve(std::size_t count) {
    if (count <= capacity()) return;
    const std::size_t wanted = count > 2 * capacity() ? count : 2 * capacity();
    block_ = large_array::Grow(block_, size_ * sizeof(T), wanted * sizeof(T));
  }

  // Appends `count` values; the same failure as Reserve.
  void Append(const T* values, std::size_t count) {
    if (count == 0) return;
    Reserve(size_ + count);
    std::memcpy(mutable_data() + size_, values, count * sizeof(T));
    size_ += count;
  }

  // The room after the values, to write up to capacity() - size() values
  // into in place; Extend then takes them in.
  T* Room() { return mutable_data() + size_; }
  void Extend(std::size_t count) { size_ += count; }

  // Empties the array and gives its memory back.
  void Clear() {
    LargeArray empty;
    Swap(empty);
  }

 private:
  T* mutable_data() { return static_cast<T*>(block_.data); }

  void Swap(LargeArray& other) noexcept {
    const large_array::Block block = block_;
    block_ = other.block_;
    other.block_ = block;
    const std::size_t size = size_;
    size_ = other.size_;
    other.size_ = size;
  }

  large_array::Block block_;
  std::size_t size_ = 0;
};

}  // namespace quiz
