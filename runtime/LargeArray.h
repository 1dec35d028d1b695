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
// written stays free. Arrays that are known to grow large together (the
// lists of one quiz) can take their room at once from one such block, each
// its own whole pages of it, so that none of them starts in small pages or
// leaves a huge page of its own partly used. On Windows, which has no mremap,
// every array lives on the heap.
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

// Blocks of at least sizes[0] ... sizes[count - 1] bytes, in `blocks`: when
// they add up to kLargeBlock or more, whole pages of one block from the
// kernel, each released or grown on its own later on. Raises std::bad_alloc
// and leaves nothing taken when memory runs out.
void TakeTogether(const std::size_t* sizes, Block* blocks, std::size_t count);

// TakeTogether's way for blocks that share nothing: each its own Grow, all
// given back when one fails.
inline void TakeEachAlone(const std::size_t* sizes, Block* blocks, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    try {
      blocks[i] = sizes[i] == 0 ? Block{} : Grow({}, 0, sizes[i]);
    } catch (...) {
      while (i > 0) Release(blocks[--i]);
      throw;
    }
  }
}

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

  // Moves the values into `room` (from large_array::TakeTogether, room for
  // size() values at least) and gives the array's memory back. Never fails.
  void MoveInto(const large_array::Block& room) noexcept {
    if (size_ != 0) std::memcpy(room.data, block_.data, size_ * sizeof(T));
    large_array::Release(block_);
    block_ = room;
  }

  // Appends `count` values; the same failure as Reserve.
  void Append(const T* values, std::size_t count) {
    if (count == 0) return;
    Reserve(size_ + count);
    std::memcpy(mutable_data() + size_, values, count * sizeof(T));
    size_ += count;
  }

  // Appends `count` values where room() says there is room for them.
  void AppendWithinRoom(const T* values, std::size_t count) {
    std::memcpy(mutable_data() + size_, values, count * sizeof(T));
    size_ += count;
  }

  // Room for how many more values there is without growing.
  std::size_t room() const { return capacity() - size_; }

  // Appends `count` copies of `value`; the same failure as Reserve.
  void AppendCopies(std::size_t count, T value) {
    Reserve(size_ + count);
    T* const at = mutable_data() + size_;
    for (std::size_t i = 0; i < count; ++i) at[i] = value;
    size_ += count;
  }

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
