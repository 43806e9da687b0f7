// Building an index file in one pass from unsorted (key, record number)
// pairs, as INDEX ON and PACK do.
//
// The entries go through an ExternalSorter (bounded memory; runs spill to
// temporary files in the index's directory) and then, in order, to a
// bottom-up page writer that fills leaf pages one after another and builds
// the inner levels above them as it goes, so memory stays bounded however
// many entries there are. The new file is written under a temporary name
// beside the target, synced, and renamed over it: until the rename the old
// index (if any) is untouched, and a crash leaves at worst a stray temporary
// file, never a half-written index under the real name.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_BUILDER_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_BUILDER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/storage/index/external_sorter.h"
#include "runtime/storage/index/index_options.h"

namespace hal {

class IndexFile;

class IndexBuilder {
 public:
  // Prepares to build the index `definition` at `path` (resolved with
  // ResolveFileName). Throws RuntimeFault(kBadArgument) when the definition is
  // impossible: bad key length or type, expression too long, page size.
  IndexBuilder(const std::string& path, const IndexDefinition& definition, const IndexOptions& options = {});
  ~IndexBuilder();
  IndexBuilder(const IndexBuilder&) = delete;
  IndexBuilder& operator=(const IndexBuilder&) = delete;

  // Adds the entry for record `recno` (1 .. 0xFFFFFFFE) with `key` of the
  // definition's key length. Throws RuntimeFault: kBadArgument for a bad key or
  // record number, kOther / kOpenFailed when the sort cannot spill to disk.
  void Add(std::string_view key, uint32_t recno);

  // The table's figures to record in the file (index_format.h), taken
  // before the table was read for the build; none by default.
  void RecordTable(const TableFigures& figures) { table_ = figures; }

  // Sorts, writes the file, replaces `path` with it and opens it. Under a
  // unique definition only the entry with the lowest record number of each key is
  // kept; the same (key, recno) added twice is kept once. Throws
  // RuntimeFault(kOpenFailed, kOther) when the file cannot be written; the
  // old file is then left as it was.
  std::unique_ptr<IndexFile> Finish();

  // Finish() without opening the file: sorts, writes and replaces `path`.
  // Then Open() opens it. For builds that write on other threads and open
  // on their own. Throws as Finish().
  void Write();
  std::unique_ptr<IndexFile> Open() const;

  // The entries added so far.
  uint64_t added() const { return sorter_.count(); }

 private:
  std::string path_;
  IndexDefinition definition_;
  IndexOptions options_;
  ExternalSorter sorter_;
  std::string record_;
  TableFigures table_;
  bool finished_ = false;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_BUILDER_H_
