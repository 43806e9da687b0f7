// FileIo on the operating system's own calls: pwrite, fdatasync, fsync,
// rename. What every table uses unless a test puts something else in.
#ifndef HALDOR_RUNTIME_CORE_POSIX_FILE_IO_H_
#define HALDOR_RUNTIME_CORE_POSIX_FILE_IO_H_

#include "runtime/core/file_io.h"

namespace hal {

class PosixFileIo : public FileIo {
 public:
  PosixFileIo() = default;

  // WriteFullyAt(): every byte, retried after EINTR.
  bool WriteAt(int fd, const void* data, size_t size, uint64_t offset) override;
  bool SyncData(int fd) override;
  bool Sync(int fd) override;
  bool Rename(const std::string& from, const std::string& to) override;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_POSIX_FILE_IO_H_
