/*
 * Opens a path's parent directory just long enough to sync it through the given FileIo.
 */
#include "runtime/core/directory_sync.h"

#include <fcntl.h>

#include <cerrno>

#include "runtime/core/file_descriptor.h"
#include "runtime/core/path_names.h"

namespace hal {

bool SyncDirectoryOf(const std::string& path, FileIo& io) {
  FileDescriptor dir(::open(DirectoryName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return false;
  bool ok = io.Sync(dir.get());
  // Close() may change errno, so the error from Sync() is carried across it.
  int saved = errno;
  dir.Close();
  errno = saved;
  return ok;
}

}  // namespace hal
