// A block of memory taken straight from the system and given straight back
// when the block goes: not through the allocator, which keeps what is freed
// on the thread that freed it for reuse there. The large, short-lived
// buffers of an index build (its sort runs, merge buffers and page batches),
// which live on worker threads, use it so that a process that built its
// indexes holds none of that memory afterwards. The pages are taken from
// the system only as they are first written, so a block larger than its
// use costs only what is used.
#ifndef HALDOR_RUNTIME_CORE_SYSTEM_MEMORY_BLOCK_H_
#define HALDOR_RUNTIME_CORE_SYSTEM_MEMORY_BLOCK_H_

#include <cstddef>
#include <cstdint>

namespace hal {

class SystemMemoryBlock {
 public:
  // No memory.
  SystemMemoryBlock() = default;
  // `bytes` of zeroed memory (none when 0). Throws std::bad_alloc when the
  // system refuses.
  explicit SystemMemoryBlock(size_t bytes);
  ~SystemMemoryBlock();
  SystemMemoryBlock(SystemMemoryBlock&& other) noexcept;
  SystemMemoryBlock& operator=(SystemMemoryBlock&& other) noexcept;
  SystemMemoryBlock(const SystemMemoryBlock&) = delete;
  SystemMemoryBlock& operator=(const SystemMemoryBlock&) = delete;

  // The first byte, or nullptr when the block holds nothing.
  uint8_t* data() const { return data_; }
  // The bytes the block holds.
  size_t size() const { return size_; }

  // Gives the memory back to the system; the block then holds nothing.
  void Release();

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_SYSTEM_MEMORY_BLOCK_H_
