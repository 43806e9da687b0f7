// Where the table layer's locks sit in a file. Every lock is taken on bytes
// far past any data a dBase III file can hold (its lengths are 32-bit), so
// the locks never touch real data and readers that take no locks at all are
// unaffected.
//
// On a .DBF:
//   kOpenByte     - each open holds it: shared use a read lock, exclusive use
//                   a write lock. Exclusive and shared opens therefore
//                   exclude each other, across processes and between two
//                   opens within one process.
//   kAppendByte   - a write lock held only while a record is appended: the
//                   holder re-reads the record count, writes the record and
//                   the end mark, then the new count, so two users never
//                   take the same record number.
//   kIndexByte    - guards the table's index files (see runtime/storage/index/index_lock.h):
//                   a read lock while a user reads them, a write lock while
//                   a user appends a record, changes a key or rebuilds one,
//                   so index pages are never read half-updated and two users
//                   never update an index at once.
//   kIndexIntentByte - a write lock held by a user waiting for a write
//                   lock on kIndexByte; users taking a read lock afresh
//                   wait until it is free, so readers cannot keep a writer
//                   out for ever.
//   kRecordBase+n - a write lock on one byte per record number n (LOCK()).
//                   A whole-table lock (FLOCK()) is a write lock on the range
//                   of every record byte, so it conflicts with any record lock.
// On a .DBT:
//   kAppendByte   - held while memo blocks are added at the end and the
//                   next-free number in the header is moved on.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_LOCK_LAYOUT_H_
#define HALDOR_RUNTIME_STORAGE_DBF_LOCK_LAYOUT_H_

#include <cstdint>

namespace hal {

struct LockLayout {
  static constexpr uint64_t kBase = 0x4000000000000000ull;
  static constexpr uint64_t kOpenByte = kBase;
  static constexpr uint64_t kAppendByte = kBase + 1;
  static constexpr uint64_t kIndexByte = kBase + 2;
  static constexpr uint64_t kIndexIntentByte = kBase + 3;
  static constexpr uint64_t kRecordBase = kBase + 0x1000;
  static constexpr uint64_t kRecordSpan = 0x100000000ull;  // every 32-bit record number
  // How long an append waits for another user's append to finish.
  static constexpr int kAppendWaitMs = 3000;
  // How long a user waits for another user's index read or update.
  static constexpr int kIndexWaitMs = 5000;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_LOCK_LAYOUT_H_
