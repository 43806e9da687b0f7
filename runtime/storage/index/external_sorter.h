// Sorting of fixed-length records that may not fit in memory.
//
// Records are compared as unsigned byte strings (memcmp), or with their
// first bytes under the CP437 letter collation (runtime/core/cp437_collation.h)
// and the rest as bytes, as index entries of character keys are. They are collected
// in a buffer of bounded size; a full buffer is sorted and written out as a
// run to an anonymous temporary file (created in a chosen directory and
// unlinked at once, so nothing is left behind by a crash). Finish() merges
// the runs k ways, in several passes when there are more runs than the merge
// fan-in allows, and Next() hands the records back in order. When everything
// fits in the buffer no file is written at all.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_EXTERNAL_SORTER_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_EXTERNAL_SORTER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/system_memory_block.h"

namespace hal {

struct ExternalSorterOptions {
  // Memory for collecting and merging records, in bytes (the buffer, the
  // sort's index array and the merge's read buffers together). The buffer
  // is allocated once at its full size and filled as records come, so the
  // budget is never exceeded by a buffer being copied while it grows. The
  // buffers come straight from the system and go back to it when the
  // sorter is done with them (system_memory_block.h), whichever thread
  // used them.
  size_t memory_bytes = size_t{64} << 20;
  // Where the temporary run files are created.
  std::string temp_dir = ".";
  // The most runs merged in one pass.
  size_t max_fan_in = 64;
  // The bytes at the start of each record (an index entry's key) that
  // compare under the CP437 letter collation; 0: every byte as it is.
  size_t collated_prefix = 0;
};

class ExternalSorter {
 public:
  // A sorter of records of `record_size` bytes (at least 1).
  ExternalSorter(size_t record_size, ExternalSorterOptions options = {});
  ~ExternalSorter();
  ExternalSorter(const ExternalSorter&) = delete;
  ExternalSorter& operator=(const ExternalSorter&) = delete;

  // Adds one record of record_size bytes. Must come before Finish(). Throws
  // RuntimeFault (kOpenFailed, kOther) when a run cannot be written to disk.
  void Add(const void* record);

  // Ends the input and prepares the sorted output. Throws as Add().
  void Finish();

  // Points `*record` at the next record in sorted order and returns true, or
  // returns false after the last one. The pointer stays valid until the next
  // call. Requires Finish(). Throws RuntimeFault(kOther) on a read error.
  bool Next(const uint8_t** record);

  size_t record_size() const { return record_size_; }
  // The records added so far.
  uint64_t count() const { return count_; }
  // The runs written to disk so far (0 when the input fitted in memory).
  size_t runs_written() const { return runs_written_; }

 private:
  struct Run;
  // A record's first 16 bytes as two big-endian words (under a collation,
  // the base letters of its collated bytes, zero beyond them), and where it
  // is in the buffer: most comparisons are decided by the words alone,
  // without touching the buffer.
  struct SortItem {
    uint64_t prefix0;
    uint64_t prefix1;
    uint32_t index;
  };
  class Merger;

  // The sort's array of buffered_ items.
  SortItem* Items() const { return reinterpret_cast<SortItem*>(items_.data()); }

  // Orders two records: < 0, 0 or > 0.
  int Compare(const uint8_t* a, const uint8_t* b) const;
  void SortBuffer();
  void SpillBuffer();
  std::unique_ptr<Run> NewRunFile();
  std::unique_ptr<Run> MergeRuns(std::vector<std::unique_ptr<Run>> runs);

  size_t record_size_;
  ExternalSorterOptions options_;
  size_t run_capacity_;       // records per in-memory run
  SystemMemoryBlock buffer_;  // run_capacity_ records, allocated at the first Add()
  size_t buffered_ = 0;
  SystemMemoryBlock items_;  // run_capacity_ SortItems, allocated at the first sort
  size_t item_count_ = 0;    // the SortItems of the buffered records, once sorted
  std::vector<std::unique_ptr<Run>> runs_;
  std::unique_ptr<Merger> merger_;
  size_t next_item_ = 0;
  bool finished_ = false;
  uint64_t count_ = 0;
  size_t runs_written_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_EXTERNAL_SORTER_H_
