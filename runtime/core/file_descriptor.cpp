#include "runtime/core/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace hal {

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int FileDescriptor::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) {
    int saved = errno;  // a close in passing must not hide the error being reported
    ::close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

bool FileDescriptor::Close() {
  int fd = release();
  if (fd < 0) return true;
  // On this system the descriptor is released even when close() is
  // interrupted, so it is never closed a second time.
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace hal
