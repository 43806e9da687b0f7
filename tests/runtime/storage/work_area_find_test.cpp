// Find(), LOCATE and COUNT in shared use: the first match in the current
// order whatever order the records are read in, and the table read in
// batches rather than record by record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/posix_file_io.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::TempCwd;

// Counts the table reads that pass through it.
class CountingReads : public PosixFileIo {
 public:
  bool ReadAt(int fd, void* data, size_t size, uint64_t offset, size_t* got) override {
    ++reads;
    return PosixFileIo::ReadAt(fd, data, size, offset, got);
  }
  int reads = 0;
};

// 3000 contacts, shared, in last-name order. Record n has the last name
// "N" followed by 9999 - n, so the name order is the reverse of the record
// order; every hundredth record is in Boston.
class WorkAreaFindTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kRecords = 3000;

  void SetUp() override {
    testing::CreateContactTable();
    {
      Runtime build;
      WorkArea& a = build.work_areas().current();
      ASSERT_TRUE(a.Use("NAME"));
      std::string batch;
      for (uint32_t n = 1; n <= kRecords; ++n) {
        AddContact(
            a, {"N" + std::to_string(9999 - n), "F", "", "Co", "A" + std::to_string(n), n % 100 == 0 ? "MA" : "TX"});
      }
      a.IndexOn(testing::kNameKey, "LNAME");
    }
    WorkArea::UseOptions o;
    o.io = io_;
    ASSERT_TRUE(area().Use("NAME", o));
    area().SetIndex({"LNAME"});
  }
  WorkArea& area() { return rt_.work_areas().current(); }
  bool InMa() { return area().GetField("BSTATE").text() == "MA"; }

  TempCwd cwd_;
  std::shared_ptr<CountingReads> io_ = std::make_shared<CountingReads>();
  Runtime rt_;
};

TEST_F(WorkAreaFindTest, FindsTheFirstMatchInIndexOrder) {
  struct Case {
    const char* what;
    WorkArea::FindFrom from;
    uint32_t start;      // the current record first; 0: end of file
    uint32_t lands;      // 0: nothing found
    bool deleted_first;  // record 3000 marked and SET DELETED on
  };
  const Case cases[] = {
      {"from the top: the highest record number comes first", WorkArea::FindFrom::kTop, 1, 3000, false},
      {"after the current record in name order", WorkArea::FindFrom::kAfterCurrent, 3000, 2900, false},
      {"after the last match", WorkArea::FindFrom::kAfterCurrent, 100, 0, false},
      {"a hidden record is passed over", WorkArea::FindFrom::kTop, 1, 2900, true},
      {"at end of file nothing comes after", WorkArea::FindFrom::kAfterCurrent, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.deleted_first) {
      area().Goto(3000);
      ASSERT_TRUE(area().Lock());
      area().Delete();
      area().Unlock();
      rt_.switches().deleted = true;
    }
    area().Goto(c.start == 0 ? kRecords + 1 : c.start);
    const uint32_t before = area().recno();
    const WorkArea::FindResult result = area().Find(c.from, [&] { return InMa(); });
    if (c.lands == 0) {
      EXPECT_EQ(result, WorkArea::FindResult::kNotFound);
      EXPECT_EQ(area().recno(), before) << "the pointer stays";
    } else {
      ASSERT_EQ(result, WorkArea::FindResult::kFound);
      EXPECT_EQ(area().recno(), c.lands);
      EXPECT_TRUE(InMa());
      area().Skip(1);
      EXPECT_EQ(area().recno(), c.lands - 1) << "the index cursor is on the record found";
    }
    rt_.switches().deleted = false;
    if (c.deleted_first) {
      area().Goto(3000);
      ASSERT_TRUE(area().Lock());
      area().Recall();
      area().Unlock();
    }
  }
}

TEST_F(WorkAreaFindTest, ASearchWithoutAMatchReadsTheTableInBatches) {
  area().GoTop();
  io_->reads = 0;
  int asked = 0;
  EXPECT_EQ(area().Find(
                WorkArea::FindFrom::kTop, [&] { return false; },
                [&] {
                  ++asked;
                  return false;
                }),
            WorkArea::FindResult::kNotFound);
  // A few records one by one, then the whole table (about 1.3 MB) in
  // batches of 256 KB: not a read per record.
  EXPECT_LT(io_->reads, 80);
  EXPECT_GT(asked, 5) << "asked to stop as it goes";
  EXPECT_EQ(area().recno(), kRecords) << "still on the first record in name order";
}

TEST_F(WorkAreaFindTest, AStopLeavesThePointerAndReportsIt) {
  area().Goto(7);
  int asked = 0;
  EXPECT_EQ(area().Find(
                WorkArea::FindFrom::kTop, [] { return false; }, [&] { return ++asked > 50; }),
            WorkArea::FindResult::kStopped);
  EXPECT_EQ(area().recno(), 7u);
}

TEST_F(WorkAreaFindTest, LocateContinueAndCountAgreeWithTheIndexOrder) {
  EXPECT_TRUE(area().Locate("BSTATE = 'MA'"));
  EXPECT_EQ(area().recno(), 3000u);
  EXPECT_TRUE(area().Continue());
  EXPECT_EQ(area().recno(), 2900u);
  io_->reads = 0;
  EXPECT_EQ(area().Count("BSTATE = 'MA'"), 30u);
  EXPECT_LT(io_->reads, 20) << "COUNT reads in batches";
  EXPECT_TRUE(area().eof());
  EXPECT_FALSE(area().Locate("BSTATE = 'XX'"));
  EXPECT_TRUE(area().eof()) << "LOCATE without a match ends at end of file";
}

}  // namespace
}  // namespace hal
