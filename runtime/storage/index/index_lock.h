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
//
// With read leases (runtime/storage/index/read_leases.h) a read lock stays
// held for a moment after its last Release(), so that the next reads take
// it for free. A writer that does not get the lock at once first takes
// LockLayout::kIndexIntentByte, which a reader taking the lock afresh waits
// for: readers whose leases follow one another cannot keep a writer out.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "runtime/core/file_descriptor.h"
#include "runtime/storage/dbf/range_lock.h"

namespace hal {

class ReadLeases;

class IndexLock {
 public:
  // Prepares the lock for the table file at `table_path`. With `exclusive`
  // (the table is open for exclusive use) every Acquire() is free. With
  // `leases`, read locks are leased and the lock adds itself to them (they
  // must outlive it). Throws RuntimeFault(kOpenFailed) when the file cannot
  // be opened.
  IndexLock(const std::string& table_path, bool exclusive, ReadLeases* leases = nullptr);
  // Removes itself from its leases; closing the description drops its locks.
  ~IndexLock();
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;

  // Takes the lock in `mode`, waiting up to LockLayout::kIndexWaitMs. Calls
  // nest: an inner request for the mode already held (or a read inside a
  // write) only counts; a write inside a read converts the lock. Throws
  // RuntimeFault(kInUse) when the lock was not had in time.
  void Acquire(LockMode mode);

  // Undoes one Acquire(); the last one releases the lock (a converted lock
  // stays a write lock until then), except that a read lock with leases
  // stays held as a lease.
  void Release();

  // A number that moves on whenever the lock is taken afresh or converted
  // to a write lock: two equal readings taken while the lock was held mean
  // that it was held, as a read lock, all the time between them, so nobody
  // else changed the table meanwhile.
  uint64_t generation();

  // For ReadLeases: ends the lease when no Acquire() holds the lock and the
  // lease is at least `min_age_ms` old. Without `wait` a lock busy in
  // another thread at that moment is left alone; with it, that moment is
  // waited out. Returns whether a lease is still held, or will be once the
  // read lock in use now is released.
  bool EndLeaseIfIdle(int min_age_ms, bool wait);
  // For ReadLeases: whether an Acquire() holds the lock now.
  bool InUse() const;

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
  using Clock = std::chrono::steady_clock;

  // Takes the lock afresh (nothing held): a write lock through the intent
  // byte when it is not free at once, a read lock after any writer waiting.
  void Take(LockMode mode);
  // While a writer holds the intent byte, waits (up to `wait_ms`) until it
  // lets it go.
  void WaitForWaitingWriter(int wait_ms);
  // Lets the lease go: the lock is released.
  void EndLease();
  [[noreturn]] void InUseFault() const;

  std::string label_;
  bool exclusive_;
  ReadLeases* leases_;
  FileDescriptor fd_;
  std::mutex mutex_;  // the lease may be ended from the leases' watch thread
  std::atomic<int> depth_{0};  // read by other locks' Take() without mutex_
  LockMode mode_ = LockMode::kShared;
  bool leased_ = false;     // held with depth_ 0, as a lease
  bool may_lease_ = false;  // the read lock now held may become a lease
  Clock::time_point taken_;
  uint64_t generation_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_LOCK_H_
