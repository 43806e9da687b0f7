#include "runtime/storage/index/index_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/lock_layout.h"

namespace hal {

IndexLock::IndexLock(const std::string& table_path, bool exclusive) : label_(table_path), exclusive_(exclusive) {
  if (exclusive_) return;
  // Write locks need a description open for writing; a table on a
  // read-only file can still take the read lock.
  fd_.reset(::open(table_path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd_.valid() && (errno == EACCES || errno == EROFS)) fd_.reset(::open(table_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd_.valid()) {
    throw RuntimeFault(FaultKind::kOpenFailed,
                       "Cannot open " + table_path + " for its index lock: " + std::strerror(errno));
  }
}

// Closing the description (fd_) drops its locks.
IndexLock::~IndexLock() = default;

void IndexLock::Acquire(LockMode mode) {
  if (exclusive_) return;
  if (depth_ > 0 && (mode == LockMode::kShared || mode_ == LockMode::kExclusive)) {
    ++depth_;
    return;
  }
  if (!LockRangeWaiting(fd_.get(), LockLayout::kIndexByte, 1, mode, LockLayout::kIndexWaitMs)) {
    throw RuntimeFault(FaultKind::kInUse, "The indexes of " + label_ + " are in use by another user");
  }
  mode_ = mode;
  ++depth_;
}

void IndexLock::Release() {
  if (exclusive_ || depth_ == 0) return;
  if (--depth_ == 0) UnlockRange(fd_.get(), LockLayout::kIndexByte, 1);
}

}  // namespace hal
