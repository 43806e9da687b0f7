// The lock that keeps the index files of one table sound while several
// users (processes, or several opens within one process) work on it.
//
// Protocol: the lock is LockLayout::kIndexByte of the table's .DBF file,
// taken through an open file description of its own (OFD locks, see
// runtime/storage/dbf/range_lock.h), so it is independent of the table's own locks and
// of index files being replaced by a rebuild.
//   - A user that reads an index (SEEK, SKIP, GO TOP/BOTTOM, LOCATE in index
//     order, opening and checking an index) holds a read lock for the whole
//     operation, after which it calls IndexFile::Reload() so that it sees
//     what others wrote.
//   - A user that changes an index (APPEND, a field change that moves a key,
//     DELETE/RECALL when a key depends on the mark, rebuilding a damaged
//     index) holds a write lock from before the table record is written
//     until every index file is flushed, so readers never see an index that
//     is behind the table and two writers never interleave their updates.
// Waiting is bounded (LockLayout::kIndexWaitMs); a user that cannot get the
// lock in that time gets RuntimeFault(kInUse), which the work area turns
// into NETERR() for appends. In exclusive use nobody else can open the
// table, so no lock is taken at all.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_

#include <string>

#include "runtime/core/file_descriptor.h"
#include "runtime/storage/dbf/range_lock.h"

namespace hal {

class IndexLock {
 public:
  // Prepares the lock for the table file at `table_path`. With `exclusive`
  // (the table is open for exclusive use) every Acquire() is free. Throws
  // RuntimeFault(kOpenFailed) when the file cannot be opened.
  IndexLock(const std::string& table_path, bool exclusive);
  ~IndexLock();
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;

  // Takes the lock in `mode`, waiting up to LockLayout::kIndexWaitMs. Calls
  // nest: an inner request for the mode already held (or a read inside a
  // write) only counts; a write inside a read converts the lock. Throws
  // RuntimeFault(kInUse) when the lock was not had in time.
  void Acquire(LockMode mode);

  // Undoes one Acquire(); the last one releases the lock (a converted lock
  // stays a write lock until then).
  void Release();

  // Holds the lock for a scope.
  class Guard {
   public:
    Guard(IndexLock& lock, LockMode mode) : lock_(lock) { lock_.Acquire(mode); }
    ~Guard() { lock_.Release(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    IndexLock& lock_;
  };

 private:
  std::string label_;
  bool exclusive_;
  FileDescriptor fd_;
  int depth_ = 0;
  LockMode mode_ = LockMode::kShared;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_
