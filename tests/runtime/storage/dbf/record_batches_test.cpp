#include "runtime/storage/dbf/record_batches.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

// Ten records of three bytes: the deletion mark and the record number as
// two digits, so a record read from the wrong place shows.
class RecordBatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DbfTable::Options o;
    o.exclusive = true;
    o.clock = &clock_;
    DbfTable::Create(dir_.File("T.DBF"), testing::ParseFieldList("NAME,C,2"), o);
    table_ = DbfTable::Open(dir_.File("T.DBF"), o);
    std::string records;
    for (int r = 1; r <= 10; ++r) records += Record(static_cast<uint32_t>(r));
    table_->AppendRecords(records);
  }

  static std::string Record(uint32_t recno) {
    char buf[8];
    std::snprintf(buf, sizeof buf, " %02u", recno);
    return buf;
  }

  testing::TempDir dir_;
  FixedClock clock_{DayNumber(2026, 12, 22), 0};
  std::unique_ptr<DbfTable> table_;
};

TEST_F(RecordBatchesTest, BatchesCoverTheRunInOrder) {
  const struct {
    uint32_t first, last;
    size_t batch_bytes, first_batch_bytes;
    std::string batches;  // "first+count" of each batch
  } cases[] = {
      {1, 10, RecordBatches::kBatchBytes, RecordBatches::kBatchBytes, "1+10"},
      {1, 10, 9, 9, "1+3 4+3 7+3 10+1"},
      {1, 10, 9, 3, "1+1 2+2 4+3 7+3 10+1"},  // grows, then holds at the cap
      {1, 10, 12, 3, "1+1 2+2 4+4 8+3"},
      {1, 10, 6, 9, "1+2 3+2 5+2 7+2 9+2"},  // a first batch above the cap is capped
      {4, 6, 9, 9, "4+3"},
      {10, 10, 9, 9, "10+1"},
      {1, 3, 1, 1, "1+1 2+1 3+1"},  // below one record: still one a batch
      {11, 10, 9, 9, ""},           // an empty run reads nothing
      {1, 0, 9, 9, ""},
  };
  for (const auto& c : cases) {
    std::string buffer;
    std::string seen;
    RecordBatches batches(*table_, c.first, c.last, &buffer, c.batch_bytes, c.first_batch_bytes);
    while (batches.Next()) {
      if (!seen.empty()) seen += ' ';
      seen += std::to_string(batches.first()) + "+" + std::to_string(batches.count());
      for (uint32_t i = 0; i < batches.count(); ++i) {
        EXPECT_EQ(batches.record(i), Record(batches.first() + i)) << c.first << ".." << c.last;
      }
    }
    EXPECT_EQ(seen, c.batches) << c.first << ".." << c.last << " in " << c.batch_bytes << " bytes";
    EXPECT_FALSE(batches.Next());
    EXPECT_EQ(batches.count(), 0u);
  }
}

TEST_F(RecordBatchesTest, ARunPastTheLastRecordFails) {
  std::string buffer;
  RecordBatches batches(*table_, 9, 11, &buffer);
  EXPECT_THROW(batches.Next(), RuntimeFault);
}

}  // namespace
}  // namespace hal
