// What an index is built on, and how an index file is handled.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_OPTIONS_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_OPTIONS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/file_io.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"

namespace hal {

// The definition of an index, fixed when it is built.
struct IndexDefinition {
  // The key expression text, stored byte for byte and returned unchanged.
  std::string key_expression;
  KeyType key_type = KeyType::kCharacter;
  // Bytes per key: the key value's length for character keys,
  // kNumericKeyLength or kDateKeyLength otherwise.
  size_t key_length = 0;
  // Only the first record (the lowest record number) of each key value is
  // indexed.
  bool unique = false;
};

struct IndexOptions {
  // Page size of new files (a power of two, 512 to 65536). Existing files
  // keep theirs.
  uint32_t page_size = kDefaultIndexPageSize;
  // Pages kept in memory (4 MB of the default pages); pages beyond come
  // from the system's file cache.
  size_t cache_pages = 1024;
  // Flush after every Insert() and Erase(), so that the file on disk is
  // always complete and other processes see each change at once. Turn off
  // for a batch of changes and call Flush() at its end.
  bool auto_flush = true;
  // Force data to disk (fdatasync) at the points that order the writes of
  // an update; off only for tests and benchmarks.
  bool sync = true;
  // Memory for the sort of a bulk build.
  size_t sort_memory = size_t{64} << 20;
  // Every write, sync and rename of the index file goes through this;
  // nullptr: the operating system's calls. Tests put in one that fails.
  std::shared_ptr<FileIo> io;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_OPTIONS_H_
