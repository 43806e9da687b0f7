// A run of a table's records read in batches, each batch with one
// DbfTable::ReadRecords() call: the scan under index builds, COUNT, LOCATE,
// SKIP without an index, PACK and the table copies, where reading record
// by record would cost a system call each.
//
//   for (RecordBatches batches(table, 1, table.record_count(), &buffer); batches.Next();) {
//     for (uint32_t i = 0; i < batches.count(); ++i) Use(batches.first() + i, batches.record(i));
//   }
#ifndef HALDOR_RUNTIME_STORAGE_DBF_RECORD_BATCHES_H_
#define HALDOR_RUNTIME_STORAGE_DBF_RECORD_BATCHES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/storage/dbf/dbf_table.h"

namespace hal {

class RecordBatches {
 public:
  // Bytes of records a batch holds unless the caller says otherwise.
  static constexpr size_t kBatchBytes = size_t{256} << 10;

  // Reads records `first` to `last` of `table` (none when first > last)
  // into `buffer`, which the caller owns so that its memory serves scan
  // after scan. A batch holds `batch_bytes` of records; the first one only
  // `first_batch_bytes`, and each next one twice as many as the one before
  // up to `batch_bytes`, so a scan that stops soon reads little. Every
  // batch holds at least one record. `table` and `buffer` must outlive this.
  RecordBatches(const DbfTable& table, uint32_t first, uint32_t last, std::string* buffer,
                size_t batch_bytes = kBatchBytes, size_t first_batch_bytes = kBatchBytes);

  RecordBatches(const RecordBatches&) = delete;
  RecordBatches& operator=(const RecordBatches&) = delete;

  // Reads the next batch into the buffer; false, with nothing read, when the
  // run is done. Throws as DbfTable::ReadRecords() does.
  bool Next();

  // The record number of the first record of the batch Next() read.
  uint32_t first() const { return first_; }

  // The number of records in that batch.
  uint32_t count() const { return count_; }

  // Record `i` (0-based, below count()) of that batch; valid until the
  // buffer changes (the next Next() at the latest).
  std::string_view record(uint32_t i) const {
    return std::string_view(*buffer_).substr(static_cast<size_t>(i) * length_, length_);
  }

 private:
  const DbfTable& table_;
  std::string* const buffer_;
  const size_t length_;
  const uint64_t last_;  // 64 bits, so that a run up to the last number ends
  const uint32_t max_per_batch_;
  uint32_t per_batch_;
  uint64_t next_;
  uint32_t first_ = 0;
  uint32_t count_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_RECORD_BATCHES_H_
