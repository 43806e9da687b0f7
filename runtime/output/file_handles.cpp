/*
 * Maps integer handles to owned descriptors and does file input and output through them. Create()
 * and Open() resolve the name, open the file and pass the descriptor to Add(), which numbers it.
 * The other operations look the handle up first and give up with EBADF when it is unknown.
 * Outcomes go to the shared error_, so a caller must read it before the next operation replaces
 * it.
 */
#include "runtime/output/file_handles.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/core/full_io.h"
#include "runtime/output/file_ops.h"

namespace hal {

namespace {

constexpr int64_t kReadChunk = 64 * 1024;

}  // namespace

FileHandleTable::~FileHandleTable() = default;

int FileHandleTable::Add(FileDescriptor fd) {
  // Stops one short of the largest int, because next_handle_++ would overflow there.
  if (next_handle_ == INT32_MAX) {
    error_ = EMFILE;
    return -1;  // `fd` closes as it goes
  }
  int handle = next_handle_++;
  fds_[handle] = std::move(fd);
  error_ = 0;
  return handle;
}

int FileHandleTable::Fd(int handle) {
  auto it = fds_.find(handle);
  if (it == fds_.end()) {
    error_ = EBADF;
    return -1;
  }
  return it->second.get();
}

int FileHandleTable::Create(std::string_view name) {
  std::string path = TypedFileName(name);
  if (path.empty()) {
    error_ = ENOENT;
    return -1;
  }
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valid()) {
    error_ = errno;
    return -1;
  }
  return Add(std::move(fd));
}

int FileHandleTable::Open(std::string_view name, int mode) {
  static constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  // The low two bits choose the access: mode 66 gives 2, reading and writing. A result of 3 is
  // refused below, as kFlags has no entry for it.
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
  FileDescriptor fd(::open(path.c_str(), kFlags[access] | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    error_ = errno;
    return -1;
  }
  return Add(std::move(fd));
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
    // For a count of 100000 on a file of 70000 bytes, the first round gets 65536; the second asks
    // for 34464, gets 4464 and ends the loop.
    int64_t want = std::min(count - done, kReadChunk);
    data.resize(static_cast<size_t>(done + want));
    size_t got = 0;
    bool ok = ReadFully(fd, data.data() + done, static_cast<size_t>(want), &got);
    done += static_cast<int64_t>(got);
    if (!ok) {
      // Bytes read before the failure still reach the buffer and are counted in the result.
      error_ = errno;
      break;
    }
    if (got < static_cast<size_t>(want)) break;  // the end of the file
  }
  data.resize(static_cast<size_t>(done));
  // Only the front is replaced: 4 bytes read into a buffer of 10 leave its last 6 and its length
  // unchanged.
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
  // If "AB", a zero byte and "CD" were read, got is 5 and zero is 2, so the position moves back 3,
  // onto the zero byte.
  if (back > 0) ::lseek(Fd(handle), -back, SEEK_CUR);
  data.resize(zero);
  return data;
}

int64_t FileHandleTable::Write(int handle, std::string_view text, int64_t count) {
  int fd = Fd(handle);
  if (fd < 0) return 0;
  // A negative count, or one beyond the text, leaves the text whole: count 10 with "abc" writes 3
  // bytes.
  if (count >= 0 && static_cast<uint64_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
  size_t done = 0;
  error_ = WriteFully(fd, text.data(), text.size(), &done) ? 0 : errno;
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
  auto it = fds_.find(handle);
  if (it == fds_.end()) {
    error_ = EBADF;
    return false;
  }
  // The entry is removed before closing, so the handle is gone even when the close fails.
  FileDescriptor fd = std::move(it->second);
  fds_.erase(it);
  if (!fd.Close()) {
    error_ = errno;
    return false;
  }
  error_ = 0;
  return true;
}

}  // namespace hal
