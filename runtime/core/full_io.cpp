/*
 * Turns system calls that may move fewer bytes than asked into complete transfers or reported
 * failures. The four sized functions each hand one call to Loop(), which advances by what that
 * call moved; they differ in what moving nothing means, ENOSPC for a write and end of file for a
 * read. ReadToEnd() instead gathers chunks from ReadSome().
 */
#include "runtime/core/full_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace hal {
namespace {

// Runs `step(pointer, remaining, done so far)` - one system call - until
// `size` bytes are moved. `zero_errno` is the error a call that moved
// nothing stands for (0: the end of the file, which is no error).
template <typename Step>
bool Loop(size_t size, size_t* moved, int zero_errno, Step step) {
  size_t done = 0;
  bool ok = true;
  // With size 10 and a first call that moves 4, the second starts at byte 4 and asks for 6; size 0
  // makes no call and succeeds.
  while (done < size) {
    ssize_t n = step(done);
    if (n < 0) {
      // The interrupted call moved nothing, so done is unchanged and the same range is asked for
      // again.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) {
      if (zero_errno != 0) {
        errno = zero_errno;
        ok = false;
      }
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (moved != nullptr) *moved = done;
  return ok;
}

}  // namespace

bool WriteFullyAt(int fd, const void* data, size_t size, uint64_t offset, size_t* done) {
  const char* p = static_cast<const char*>(data);
  // The file offset advances with the buffer pointer because pwrite() leaves the descriptor's own
  // position alone.
  return Loop(size, done, ENOSPC,
              [&](size_t at) { return ::pwrite(fd, p + at, size - at, static_cast<off_t>(offset + at)); });
}

bool WriteFully(int fd, const void* data, size_t size, size_t* done) {
  const char* p = static_cast<const char*>(data);
  return Loop(size, done, ENOSPC, [&](size_t at) { return ::write(fd, p + at, size - at); });
}

bool ReadFullyAt(int fd, void* data, size_t size, uint64_t offset, size_t* got) {
  char* p = static_cast<char*>(data);
  return Loop(size, got, 0, [&](size_t at) { return ::pread(fd, p + at, size - at, static_cast<off_t>(offset + at)); });
}

bool ReadFully(int fd, void* data, size_t size, size_t* got) {
  char* p = static_cast<char*>(data);
  return Loop(size, got, 0, [&](size_t at) { return ::read(fd, p + at, size - at); });
}

bool ReadToEnd(int fd, std::string* out, size_t limit) {
  char buf[64 * 1024];
  size_t taken = 0;
  while (taken < limit) {
    // Capping the request leaves bytes past the limit unread: with limit 100000, after a full
    // 65536 the next read asks for at most 34464.
    ssize_t n = ReadSome(fd, buf, std::min(sizeof buf, limit - taken));
    if (n < 0) return false;
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
    taken += static_cast<size_t>(n);
  }
  return true;
}

ssize_t ReadSome(int fd, void* data, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace hal
