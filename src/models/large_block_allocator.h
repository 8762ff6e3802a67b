#pragma once
// Large blocks on huge-page boundaries, for the model programs' matrices.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace forecast::models {

// Allocates blocks of a megabyte and more on 2 MB boundaries and asks the
// kernel for huge pages there. The impedance matrix is about 2 MB for 499
// zones and 128 MB for 4000; touching it page by page costs more time than
// the models' arithmetic, huge pages make that one fault per 2 MB.
// Growing a vector with it leaves the new numbers unset (resize(n) does not
// zero them): the matrices are filled straight from their files, and zeroing
// 128 MB first would cost as much as reading them.
template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargeBlock) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block == nullptr) throw std::bad_alloc();
    ::madvise(block, rounded, MADV_HUGEPAGE);  // a hint; without huge pages the block still works
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) {
    if (count * sizeof(T) < kLargeBlock) ::operator delete(block);
    else std::free(block);
  }
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const { return true; }
};

}  // namespace forecast::models
