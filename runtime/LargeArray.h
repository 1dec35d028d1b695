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

// A block of at least `bytes` bytes holding the first `used` bytes of
// `block` (of `old_bytes`, null for none), which is gone afterwards; the
// block's size in *granted. Raises std::bad_alloc and leaves `block` as it
// was when memory runs out.
void* Grow(void* block, std::size_t old_bytes, std::size_t used, std::size_t bytes,
           std::size_t* granted);

// Gives back a block of `bytes` bytes (null: nothing).
void Release(void* block, std::size_t bytes);

}  // namespace large_array

template <typename T>
class LargeArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  LargeArray() = default;
  LargeArray(const LargeArray& other) { Append(other.data_, other.size_); }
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
  ~LargeArray() { large_array::Release(data_, capacity_ * sizeof(T)); }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  const T* data() const { return data_; }
  const T& operator[](std::size_t index) const { return data_[index]; }

  // Makes room for `count` values in all, growing at least twofold. Raises
  // std::bad_alloc and leaves the array as it was when memory runs out.
  void Reserve(std::size_t count) {
    if (count <= capacity_) return;
    const std::size_t wanted = count > 2 * capacity_ ? count : 2 * capacity_;
    std::size_t granted = 0;
    data_ = static_cast<T*>(large_array::Grow(data_, capacity_ * sizeof(T), size_ * sizeof(T),
                                              wanted * sizeof(T), &granted));
    capacity_ = granted / sizeof(T);
  }

  // Appends `count` values; the same failure as Reserve.
  void Append(const T* values, std::size_t count) {
    if (count == 0) return;
    Reserve(size_ + count);
    std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
  }

  // Appends `count` copies of `value`; the same failure as Reserve.
  void AppendCopies(std::size_t count, T value) {
    Reserve(size_ + count);
    for (std::size_t i = 0; i < count; ++i) data_[size_ + i] = value;
    size_ += count;
  }

  // Empties the array and gives its memory back.
  void Clear() {
    LargeArray empty;
    Swap(empty);
  }

 private:
  void Swap(LargeArray& other) noexcept {
    T* data = data_;
    data_ = other.data_;
    other.data_ = data;
    const std::size_t size = size_;
    size_ = other.size_;
    other.size_ = size;
    const std::size_t capacity = capacity_;
    capacity_ = other.capacity_;
    other.capacity_ = capacity;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quiz
