#include "runtime/core/posix_file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hal {

bool PosixFileIo::WriteAt(int fd, const void* data, size_t size, uint64_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool PosixFileIo::SyncData(int fd) { return ::fdatasync(fd) == 0; }

bool PosixFileIo::Sync(int fd) { return ::fsync(fd) == 0; }

bool PosixFileIo::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace hal
