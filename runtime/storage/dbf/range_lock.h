// Byte-range locks on an open file, taken with Linux open-file-description
// locks (F_OFD_SETLK). Unlike classic POSIX record locks these belong to the
// open file description, not to the process: two opens of one file in the
// same process exclude each other, and closing some other descriptor of the
// file does not drop them. They are released when the description is closed.
// A description must not be shared with a forked child (the child would hold
// the same locks); tables open their files with O_CLOEXEC and a child opens
// its own.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_RANGE_LOCK_H_
#define HALDOR_RUNTIME_STORAGE_DBF_RANGE_LOCK_H_

#include <cstdint>

namespace hal {

enum class LockMode {
  kShared,     // a read lock: many holders, none exclusive
  kExclusive,  // a write lock: one holder
};

// Tries once to lock `length` bytes from `start` of `fd` in `mode`
// (converting a lock this description already holds on the range). Returns
// false when another description holds a conflicting lock; throws
// RuntimeFault(kOther) for any other failure of the call.
bool TryLockRange(int fd, uint64_t start, uint64_t length, LockMode mode);

// Like TryLockRange, but keeps trying for up to `timeout_ms` milliseconds
// (for locks that others hold only for the moment of a write, such as the
// append lock). Returns false when the lock could not be had in that time.
bool LockRangeWaiting(int fd, uint64_t start, uint64_t length, LockMode mode, int timeout_ms);

// Releases what this description holds on the range; never fails.
void UnlockRange(int fd, uint64_t start, uint64_t length);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_RANGE_LOCK_H_
