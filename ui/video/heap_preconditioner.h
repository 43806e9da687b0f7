// PACKIT: the heap preconditioning the main program calls before and after
// its larger modules. On each of the first 11 calls it asks the heap for up
// to 20 blocks, starting at 65,435 bytes and halving the size after each
// refusal while the size stays above 1,024 bytes (65,435, 32,717, 16,358,
// 8,179, 4,089, 2,044), lets them all go again and returns how many it got.
// From the 12th call on it returns 0 at once.
//
// A modern heap grows on demand, so reserving and freeing these blocks
// achieves nothing; by default the sequence is only played against an
// answer of whether the heap would grant a block, and no memory is held.
#ifndef HALDOR_UI_VIDEO_HEAP_PRECONDITIONER_H_
#define HALDOR_UI_VIDEO_HEAP_PRECONDITIONER_H_

#include <cstddef>
#include <functional>

namespace hal::ui {

class HeapPreconditioner {
 public:
  // Says whether a block of `size` bytes would be granted while the blocks
  // granted so far in this call are held (`held` of them).
  using BlockRequest = std::function<bool(size_t size, int held)>;

  static constexpr int kActiveCalls = 11;
  static constexpr int kMaxBlocks = 20;
  static constexpr size_t kFirstBlockSize = 65435;
  static constexpr size_t kSmallestBlockSize = 1024;  // sizes must stay above this

  // A preconditioner whose heap grants every block.
  HeapPreconditioner();
  // One that asks `request` instead.
  explicit HeapPreconditioner(BlockRequest request);
  HeapPreconditioner(const HeapPreconditioner&) = delete;
  HeapPreconditioner& operator=(const HeapPreconditioner&) = delete;

  // PACKIT(): the number of blocks the sequence obtained on this call, 0
  // from the 12th call on.
  int Precondition();

  // Calls made so far.
  int calls() const { return calls_; }

 private:
  BlockRequest request_;
  int calls_ = 0;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_HEAP_PRECONDITIONER_H_
