#include "models/process_heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace forecast::models {

void PrepareHeapForModelRun() {
  constexpr std::size_t kReserve = std::size_t{16} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // Blocks up to twice the reserve come from the heap (and so from its large
  // pages); larger ones, the matrices of big regions, are mapped on their own.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kReserve * 2));
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve * 4));
  // The heap's start is rarely on a 2 MB boundary: the part below the first
  // boundary is taken once and kept, so that every later block lies above it.
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (top == static_cast<std::uintptr_t>(-1)) return;
  const std::uintptr_t boundary = (top + 4096 + kHugePage - 1) / kHugePage * kHugePage;
  static void* volatile below = std::malloc(boundary - top - 64);
  // Grows the heap past the boundary; freed at once, the room stays for later blocks.
  void* volatile room = std::malloc(kReserve);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (end > boundary) madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);  // a hint only
  std::free(room);
  (void)below;
}

}  // namespace forecast::models
