/*
 * Numbers the calls and either refuses each one or hands it to the real file layer. Fails() both
 * decides and advances the count, so a call must consult it no more than once. In kGrowth, syncs
 * and renames bypass it, so only writes are numbered.
 */
#include "tests/support/failing_file_io.h"

#include <sys/stat.h>

#include <cerrno>

namespace hal::testing {

bool FailingFileIo::Fails() {
  bool fail = fail_at_ >= 0 && (mode_ == Mode::kOnce ? calls_ == fail_at_ : calls_ >= fail_at_);
  ++calls_;
  if (fail) errno = ENOSPC;
  return fail;
}

bool FailingFileIo::WriteAt(int fd, const void* data, size_t size, uint64_t offset) {
  if (mode_ == Mode::kGrowth) {
    struct stat st {};
    // In a file of 100 bytes, 50 bytes at offset 50 are a rewrite, at offset 51 growth. A file
    // whose size can't be read counts as growing.
    const bool grows = ::fstat(fd, &st) != 0 || offset + size > static_cast<uint64_t>(st.st_size);
    if (!grows) {
      ++calls_;
      return real_.WriteAt(fd, data, size, offset);
    }
  }
  if (Fails()) {
    // A full disk often takes part of a write before it refuses the rest.
    if (size > 1) real_.WriteAt(fd, data, size / 2, offset);
    // Set again because the partial write may have changed errno.
    errno = ENOSPC;
    return false;
  }
  return real_.WriteAt(fd, data, size, offset);
}

bool FailingFileIo::SyncData(int fd) { return (mode_ == Mode::kGrowth || !Fails()) && real_.SyncData(fd); }

bool FailingFileIo::Sync(int fd) { return (mode_ == Mode::kGrowth || !Fails()) && real_.Sync(fd); }

bool FailingFileIo::Rename(const std::string& from, const std::string& to) {
  return (mode_ == Mode::kGrowth || !Fails()) && real_.Rename(from, to);
}

}  // namespace hal::testing
