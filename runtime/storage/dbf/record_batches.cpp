/*
 * Walks a range of record numbers, reading one growing batch per Next() call into the caller's
 * buffer, from which record() then hands out slices.
 */
#include "runtime/storage/dbf/record_batches.h"

#include <algorithm>

namespace hal {

namespace {

// A record longer than the batch size still gives 1, so the scan moves on.
uint32_t RecordsIn(size_t bytes, size_t length) { return static_cast<uint32_t>(std::max<size_t>(1, bytes / length)); }

}  // namespace

RecordBatches::RecordBatches(const DbfTable& table, uint32_t first, uint32_t last, std::string* buffer,
                             size_t batch_bytes, size_t first_batch_bytes)
    : table_(table),
      buffer_(buffer),
      length_(static_cast<size_t>(table.record_length())),
      last_(last),
      max_per_batch_(RecordsIn(batch_bytes, length_)),
      per_batch_(std::min(max_per_batch_, RecordsIn(first_batch_bytes, length_))),
      next_(first) {}

bool RecordBatches::Next() {
  if (next_ > last_) {
    count_ = 0;
    return false;
  }
  first_ = static_cast<uint32_t>(next_);
  count_ = static_cast<uint32_t>(std::min<uint64_t>(per_batch_, last_ - next_ + 1));
  // With a first batch of 4 and a maximum of 10, the batches hold 4, 8, 10, 10 records.
  per_batch_ = std::min(max_per_batch_, per_batch_ * 2);
  table_.ReadRecords(first_, count_, buffer_);
  // Advanced only after the read, so a read that throws does not skip records.
  next_ += count_;
  return true;
}

}  // namespace hal
