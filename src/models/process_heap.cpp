// Setting up a model program's heap for its short-lived work.
#include "models/process_heap.h"

#include <malloc.h>

namespace forecast::models {

void PrepareHeapForModelRun() {
  constexpr int kReserve = 16 << 20;
  // One heap for all threads; blocks up to twice the reserve come from it,
  // larger ones (the matrices of big regions) are mapped on their own; the
  // heap grows a reserve at a time and gives nothing back before the end.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, kReserve * 2);
  mallopt(M_TOP_PAD, kReserve);
  mallopt(M_TRIM_THRESHOLD, kReserve * 4);
}

}  // namespace forecast::models
