#include "runtime/storage/index/index_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/index/read_leases.h"

namespace hal {

IndexLock::IndexLock(const std::string& table_path, bool exclusive, ReadLeases* leases)
    : label_(table_path), exclusive_(exclusive), leases_(exclusive ? nullptr : leases) {
  if (exclusive_) return;
  // Write locks need a description open for writing; a table on a
  // read-only file can still take the read lock.
  fd_.reset(::open(table_path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd_.valid() && (errno == EACCES || errno == EROFS)) fd_.reset(::open(table_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd_.valid()) {
    throw RuntimeFault(FaultKind::kOpenFailed,
                       "Cannot open " + table_path + " for its index lock: " + std::strerror(errno));
  }
  if (leases_ != nullptr) leases_->Add(this);
}

// Closing the description (fd_) drops its locks; the watch thread must not
// look at this lock any more by then.
IndexLock::~IndexLock() {
  if (leases_ != nullptr) leases_->Remove(this);
}

void IndexLock::Acquire(LockMode mode) {
  if (exclusive_) return;
  // Nested in a hold of this thread's own: the watch thread leaves a lock in
  // use alone, so only the first Acquire() and the last Release() need the
  // mutex.
  if (depth_.load(std::memory_order_relaxed) > 0 && (mode == LockMode::kShared || mode_ == LockMode::kExclusive)) {
    ++depth_;
    return;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  if (depth_ > 0) {
    if (mode == LockMode::kShared || mode_ == LockMode::kExclusive) {
      ++depth_;
      return;
    }
    // A write inside a read: the read lock is converted where it stands.
    if (!LockRangeWaiting(fd_.get(), LockLayout::kIndexByte, 1, mode, LockLayout::kIndexWaitMs)) InUseFault();
    mode_ = mode;
    leased_ = false;  // a write lock is let go when the last Release() comes
    ++generation_;
    ++depth_;
    return;
  }
  if (leased_) {
    if (mode == LockMode::kShared && Clock::now() - taken_ < std::chrono::milliseconds(leases_->lease_ms())) {
      ++depth_;  // held all along: nobody can have changed anything
      return;
    }
    EndLease();
  }
  Take(mode);
  mode_ = mode;
  ++generation_;
  ++depth_;
}

void IndexLock::Take(LockMode mode) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(LockLayout::kIndexWaitMs);
  const auto left_ms = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  };
  may_lease_ = false;
  if (mode == LockMode::kExclusive) {
    // Leases of other opens in this process would stand in the way.
    if (leases_ != nullptr) leases_->EndIdle(this);
    if (TryLockRange(fd_.get(), LockLayout::kIndexByte, 1, mode)) return;
    // Readers taking the lock afresh wait while this writer waits.
    if (!LockRangeWaiting(fd_.get(), LockLayout::kIndexIntentByte, 1, LockMode::kExclusive, left_ms())) InUseFault();
    const bool got = LockRangeWaiting(fd_.get(), LockLayout::kIndexByte, 1, mode, left_ms());
    UnlockRange(fd_.get(), LockLayout::kIndexIntentByte, 1);
    if (!got) InUseFault();
    return;
  }
  // A read nested in another read of this process goes ahead: a writer
  // waiting for the outer read would otherwise wait for this one too.
  if (leases_ != nullptr && !leases_->OtherInUse(this)) WaitForWaitingWriter(left_ms());
  if (!LockRangeWaiting(fd_.get(), LockLayout::kIndexByte, 1, mode, left_ms())) InUseFault();
  taken_ = Clock::now();
  may_lease_ = leases_ != nullptr && leases_->LeaseTaken();
}

void IndexLock::WaitForWaitingWriter(int wait_ms) {
  // A read lock on the intent byte can be had once no writer holds it.
  if (!LockRangeWaiting(fd_.get(), LockLayout::kIndexIntentByte, 1, LockMode::kShared, wait_ms)) InUseFault();
  UnlockRange(fd_.get(), LockLayout::kIndexIntentByte, 1);
}

void IndexLock::Release() {
  if (exclusive_) return;
  if (depth_.load(std::memory_order_relaxed) > 1) {
    --depth_;
    return;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  if (may_lease_ && mode_ == LockMode::kShared) {
    leased_ = true;
    return;
  }
  leased_ = false;
  UnlockRange(fd_.get(), LockLayout::kIndexByte, 1);
}

void IndexLock::EndLease() {
  leased_ = false;
  UnlockRange(fd_.get(), LockLayout::kIndexByte, 1);
}

uint64_t IndexLock::generation() {
  std::lock_guard<std::mutex> hold(mutex_);
  return generation_;
}

bool IndexLock::EndLeaseIfIdle(int min_age_ms, bool wait) {
  // Only ever tried, so that two locks are never waited for in turn: the
  // watch thread holds this one for a moment at most.
  std::unique_lock<std::mutex> hold(mutex_, std::try_to_lock);
  for (int tries = 0; !hold.owns_lock() && wait && tries < 100000; ++tries) {
    std::this_thread::yield();
    hold.try_lock();
  }
  if (!hold.owns_lock()) return true;  // busy: looked at again next time
  // In use: when the read lock in hand becomes a lease at its last
  // Release(), the watch thread must still be looking.
  if (depth_ > 0) return may_lease_ || leased_;
  if (!leased_) return false;
  if (Clock::now() - taken_ < std::chrono::milliseconds(min_age_ms)) return true;
  EndLease();
  return false;
}

bool IndexLock::InUse() const { return depth_.load(std::memory_order_acquire) > 0; }

void IndexLock::InUseFault() const {
  throw RuntimeFault(FaultKind::kInUse, "The indexes of " + label_ + " are in use by another user");
}

}  // namespace hal
