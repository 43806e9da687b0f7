/*
 * Counts the blocks a callback agrees to grant, without allocating any itself.
 */
#include "ui/video/heap_preconditioner.h"

#include <limits>
#include <utility>

namespace hal::ui {

HeapPreconditioner::HeapPreconditioner() : request_([](size_t, int) { return true; }) {}

HeapPreconditioner::HeapPreconditioner(BlockRequest request) : request_(std::move(request)) {}

int HeapPreconditioner::Precondition() {
  // The count stops at the largest int, since overflow would be undefined.
  if (calls_ < std::numeric_limits<int>::max()) ++calls_;
  if (calls_ > kActiveCalls) return 0;
  int held = 0;
  size_t size = kFirstBlockSize;
  while (held < kMaxBlocks) {
    if (request_(size, held)) {
      ++held;
      continue;
    }
    // A refusal keeps the blocks already counted; 2,044 halves to 1,022 and ends the loop.
    size /= 2;
    if (size <= kSmallestBlockSize) break;
  }
  return held;
}

}  // namespace hal::ui
