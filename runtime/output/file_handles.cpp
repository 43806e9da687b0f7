#include "runtime/output/file_handles.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/output/file_ops.h"

namespace hal {

namespace {

constexpr int64_t kReadChunk = 64 * 1024;

}  // namespace

FileHandleTable::~FileHandleTable() {
  for (auto& [handle, fd] : fds_) ::close(fd);
}

int FileHandleTable::Add(int fd) {
  if (next_handle_ == INT32_MAX) {
    ::close(fd);
    error_ = EMFILE;
    return -1;
  }
  int handle = next_handle_++;
  fds_[handle] = fd;
  error_ = 0;
  return handle;
}

int FileHandleTable::Fd(int handle) {
  auto it = fds_.find(handle);
  if (it == fds_.end()) {
    error_ = EBADF;
    return -1;
  }
  return it->second;
}

int FileHandleTable::Create(std::string_view name) {
  std::string path = TypedFileName(name);
  if (path.empty()) {
    error_ = ENOENT;
    return -1;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    error_ = errno;
    return -1;
  }
  return Add(fd);
}

int FileHandleTable::Open(std::string_view name, int mode) {
  static constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  int access = mode & 0x03;
  if (mode < 0 || access > kReadWrite) {
    error_ = EINVAL;
    return -1;
  }
  std::string path = TypedFileName(name);
  if (path.empty()) {
    error_ = ENOENT;
    return -1;
  }
  int fd = ::open(path.c_str(), kFlags[access] | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error_ = errno;
    return -1;
  }
  return Add(fd);
}

int64_t FileHandleTable::Read(int handle, std::string* buffer, int64_t count) {
  int fd = Fd(handle);
  if (fd < 0) return 0;
  if (count < 0) {
    error_ = EINVAL;
    return 0;
  }
  error_ = 0;
  std::string data;
  int64_t done = 0;
  // Grows with what arrives, so a huge count on a small file costs nothing.
  while (done < count) {
    int64_t want = std::min(count - done, kReadChunk);
    data.resize(static_cast<size_t>(done + want));
    ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(want));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = errno;
      break;
    }
    if (n == 0) break;
    done += n;
  }
  data.resize(static_cast<size_t>(done));
  if (buffer->size() < data.size()) buffer->resize(data.size());
  buffer->replace(0, data.size(), data);
  return done;
}

std::string FileHandleTable::ReadString(int handle, int64_t count) {
  std::string data;
  int64_t got = Read(handle, &data, count);
  size_t zero = data.find('\0');
  if (zero == std::string::npos) return data;
  // Give back what lies beyond the text, the zero byte included.
  int64_t back = got - static_cast<int64_t>(zero);
  if (back > 0) ::lseek(Fd(handle), -back, SEEK_CUR);
  data.resize(zero);
  return data;
}

int64_t FileHandleTable::Write(int handle, std::string_view text, int64_t count) {
  int fd = Fd(handle);
  if (fd < 0) return 0;
  if (count >= 0 && static_cast<uint64_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return static_cast<int64_t>(done);
    }
    done += static_cast<size_t>(n);
  }
  error_ = 0;
  return static_cast<int64_t>(done);
}

int64_t FileHandleTable::Seek(int handle, int64_t offset, int origin) {
  int fd = Fd(handle);
  if (fd < 0) return -1;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) {
    error_ = EINVAL;
    return -1;
  }
  off_t pos = ::lseek(fd, static_cast<off_t>(offset), kWhence[origin]);
  if (pos < 0) {
    error_ = errno;
    return -1;
  }
  error_ = 0;
  return static_cast<int64_t>(pos);
}

bool FileHandleTable::Close(int handle) {
  int fd = Fd(handle);
  if (fd < 0) return false;
  fds_.erase(handle);
  if (::close(fd) != 0 && errno != EINTR) {
    error_ = errno;
    return false;
  }
  error_ = 0;
  return true;
}

}  // namespace hal
