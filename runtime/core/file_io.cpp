/*
 * Supplies the default read, so an implementation need only provide the writes, syncs and rename.
 */
#include "runtime/core/file_io.h"

#include "runtime/core/full_io.h"

namespace hal {

bool FileIo::ReadAt(int fd, void* data, size_t size, uint64_t offset, size_t* got) {
  return ReadFullyAt(fd, data, size, offset, got);
}

}  // namespace hal
