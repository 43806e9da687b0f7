/*
 * Carries out FileIo on real files, turning each system call's result into true or false and
 * leaving errno as the call set it. Reads use the inherited ReadAt().
 */
#include "runtime/core/posix_file_io.h"

#include <unistd.h>

#include <cstdio>

#include "runtime/core/full_io.h"

namespace hal {

bool PosixFileIo::WriteAt(int fd, const void* data, size_t size, uint64_t offset) {
  return WriteFullyAt(fd, data, size, offset);
}

bool PosixFileIo::SyncData(int fd) { return ::fdatasync(fd) == 0; }

bool PosixFileIo::Sync(int fd) { return ::fsync(fd) == 0; }

bool PosixFileIo::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace hal
