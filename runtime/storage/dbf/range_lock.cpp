/*
 * Locks and unlocks byte ranges through fcntl(). TryLockRange() makes the one real attempt, and
 * LockRangeWaiting() polls it instead of blocking in the kernel, which is how it can give up at a
 * deadline.
 */
#include "runtime/storage/dbf/range_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/core/fault.h"

namespace hal {
namespace {

struct flock MakeLock(short type, uint64_t start, uint64_t length) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  // To fcntl() a length of 0 means everything from `start` on, however far the file grows.
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required by OFD locks
  return fl;
}

}  // namespace

bool TryLockRange(int fd, uint64_t start, uint64_t length, LockMode mode) {
  struct flock fl = MakeLock(mode == LockMode::kShared ? F_RDLCK : F_WRLCK, start, length);
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    // POSIX allows either error for a conflicting lock.
    if (errno == EAGAIN || errno == EACCES) return false;
    throw RuntimeFault(FaultKind::kOther, std::string("Cannot lock file: ") + std::strerror(errno));
  }
}

bool LockRangeWaiting(int fd, uint64_t start, uint64_t length, LockMode mode, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::microseconds(20);
  for (;;) {
    if (TryLockRange(fd, start, length, mode)) return true;
    // Tested after the attempt, so even a timeout of 0 tries once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    // The pause doubles from 20 microseconds through 1280 to 2560, where it stays.
    if (pause < std::chrono::milliseconds(2)) pause *= 2;
  }
}

void UnlockRange(int fd, uint64_t start, uint64_t length) {
  struct flock fl = MakeLock(F_UNLCK, start, length);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
}

}  // namespace hal
