// Making a change to a directory durable: after a rename (or a new file)
// the name itself is only safe on disk once the directory is synced.
#ifndef HALDOR_RUNTIME_CORE_DIRECTORY_SYNC_H_
#define HALDOR_RUNTIME_CORE_DIRECTORY_SYNC_H_

#include <string>

#include "runtime/core/file_io.h"

namespace hal {

// fsync (through `io`) of the directory holding `path`. Returns false with
// errno set when the directory cannot be opened or synced.
bool SyncDirectoryOf(const std::string& path, FileIo& io);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_DIRECTORY_SYNC_H_
