// Giving memory back to the system after a large, short-lived use (an index
// build's sort buffers): the allocator keeps freed memory for reuse, and a
// process that built its indexes at start-up would otherwise hold tens of
// megabytes it no longer needs for the rest of its run.
#ifndef HALDOR_RUNTIME_CORE_MEMORY_RELEASE_H_
#define HALDOR_RUNTIME_CORE_MEMORY_RELEASE_H_

namespace hal {

// Returns the free memory the allocator holds to the system where the
// allocator allows it; nothing elsewhere.
void ReturnFreeMemoryToSystem();

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_MEMORY_RELEASE_H_
