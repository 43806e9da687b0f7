// Read leases: a table's index read lock kept for a moment after the read
// that took it lets it go.
//
// In shared use every move (SKIP, SEEK, GO) takes the table's index read
// lock (IndexLock), checks whether another user changed the table and lets
// the lock go again: three system calls on top of reading the record. A
// lease keeps the read lock for up to kLeaseMs after it was taken, so the
// moves within that time take no lock and make no check - while the lock
// is held nobody can change the table or its indexes, as every writer holds
// the index write lock. A lease ends
//   - at the first read after it is kLeaseMs old (the lock is then taken
//     afresh, after any writer waiting for it has had its turn);
//   - from this object's watch thread, once it is that old and no read is
//     using it, so a process that stops reading (waiting for a key, a pipe,
//     a printer) does not keep other users' writes waiting;
//   - when a lock of this process is about to be taken for writing, as the
//     lease of another open of the same table would stand in its way.
// So another user's write waits at most about kLeaseMs for a reader, and a
// change by another user is seen by the first read after it.
//
// One ReadLeases serves every IndexLock of a run time (WorkAreas owns it);
// the locks add themselves when made and remove themselves when destroyed.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_READ_LEASES_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_READ_LEASES_H_

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace hal {

class IndexLock;

class ReadLeases {
 public:
  // How long a lease lasts from the moment its lock was taken.
  static constexpr int kLeaseMs = 20;

  ReadLeases();
  // Stops the watch thread. Every lock must have removed itself.
  ~ReadLeases();
  ReadLeases(const ReadLeases&) = delete;
  ReadLeases& operator=(const ReadLeases&) = delete;

  // Adds / removes a lock whose leases this object ends.
  void Add(IndexLock* lock);
  void Remove(IndexLock* lock);

  // Ends the lease of every lock but `keep` that no read is using (before
  // `keep` is taken for writing). Never waits for a lock in use.
  void EndIdle(const IndexLock* keep);

  // Whether a lock other than `self` is held by a read in progress (a read
  // nested in another read of this process, which must not wait for a
  // writer that waits for the outer read).
  bool OtherInUse(const IndexLock* self);

  // A lease began: makes sure the watch thread runs and looks at it.
  // False when the thread cannot be started: the lock is then not leased.
  bool LeaseTaken();

  // How long leases last (kLeaseMs unless changed); tests lengthen it so
  // that a lease does not end halfway through what they count.
  int lease_ms() const { return lease_ms_.load(std::memory_order_relaxed); }
  void set_lease_ms(int ms) { lease_ms_.store(ms, std::memory_order_relaxed); }

 private:
  // The watch thread: every half lease ends the leases that are old
  // enough and not in use; sleeps until LeaseTaken() once none is held.
  void Watch();

  std::atomic<int> lease_ms_{kLeaseMs};
  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  std::vector<IndexLock*> locks_;
  bool stop_ = false;
  bool idle_ = false;       // the thread sleeps until a lease is taken
  bool no_thread_ = false;  // it could not be started
  std::thread thread_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_READ_LEASES_H_
