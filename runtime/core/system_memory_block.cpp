/*
 * Owns one anonymous mapping at a time; moves hand pointer and size over together, so a single
 * block unmaps it.
 */
#include "runtime/core/system_memory_block.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace hal {

SystemMemoryBlock::SystemMemoryBlock(size_t bytes) {
  if (bytes == 0) return;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(p);
  size_ = bytes;
}

SystemMemoryBlock::~SystemMemoryBlock() { Release(); }

SystemMemoryBlock::SystemMemoryBlock(SystemMemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SystemMemoryBlock& SystemMemoryBlock::operator=(SystemMemoryBlock&& other) noexcept {
  // Without this test a self-move would unmap the block's own memory.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void SystemMemoryBlock::Release() {
  // An empty block skips the call, so releasing twice or after a move does nothing.
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace hal
