// Reading a shared table without a system call per record: Find(), LOCATE
// and COUNT find the first match in the current order whatever order the
// records are read in, reading the table in batches; a run of moves checks
// the table once and reads each record once; another user's change is
// seen at the next run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/counting_file_io.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::TempCwd;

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
        AddContact(a, {std::string("N").append(std::to_string(9999 - n)), "F", "", "Co",
                       std::string("A").append(std::to_string(n)), n % 100 == 0 ? "MA" : "TX"});
      }
      a.indexes().IndexOn(testing::kNameKey, "LNAME");
    }
    WorkArea::UseOptions o;
    o.io = io_;
    ASSERT_TRUE(area().Use("NAME", o));
    area().indexes().SetIndex({"LNAME"});
  }
  WorkArea& area() { return rt_.work_areas().current(); }
  // The next move takes the index lock afresh and checks the table.
  void EndLeases() { rt_.work_areas().read_leases().EndIdle(nullptr); }
  bool InMa() { return area().GetField("BSTATE").text() == "MA"; }

  TempCwd cwd_;
  std::shared_ptr<testing::CountingFileIo> io_ = std::make_shared<testing::CountingFileIo>();
  Runtime rt_;
};

TEST_F(WorkAreaFindTest, FindsTheFirstMatchInIndexOrder) {
  struct Case {
    const char* what;
    RecordCursor::FindFrom from;
    uint32_t start;      // the current record first; 0: end of file
    uint32_t lands;      // 0: nothing found
    bool deleted_first;  // record 3000 marked and SET DELETED on
  };
  const Case cases[] = {
      {"from the top: the highest record number comes first", RecordCursor::FindFrom::kTop, 1, 3000, false},
      {"after the current record in name order", RecordCursor::FindFrom::kAfterCurrent, 3000, 2900, false},
      {"after the last match", RecordCursor::FindFrom::kAfterCurrent, 100, 0, false},
      {"a hidden record is passed over", RecordCursor::FindFrom::kTop, 1, 2900, true},
      {"at end of file nothing comes after", RecordCursor::FindFrom::kAfterCurrent, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.deleted_first) {
      area().Goto(3000);
      ASSERT_TRUE(area().changes().Lock());
      area().changes().Delete();
      area().changes().Unlock();
      rt_.switches().deleted = true;
    }
    area().Goto(c.start == 0 ? kRecords + 1 : c.start);
    const uint32_t before = area().recno();
    const RecordCursor::FindResult result = area().cursor().Find(c.from, [&] { return InMa(); });
    if (c.lands == 0) {
      EXPECT_EQ(result, RecordCursor::FindResult::kNotFound);
      EXPECT_EQ(area().recno(), before) << "the pointer stays";
    } else {
      ASSERT_EQ(result, RecordCursor::FindResult::kFound);
      EXPECT_EQ(area().recno(), c.lands);
      EXPECT_TRUE(InMa());
      area().Skip(1);
      EXPECT_EQ(area().recno(), c.lands - 1) << "the index cursor is on the record found";
    }
    rt_.switches().deleted = false;
    if (c.deleted_first) {
      area().Goto(3000);
      ASSERT_TRUE(area().changes().Lock());
      area().changes().Recall();
      area().changes().Unlock();
    }
  }
}

TEST_F(WorkAreaFindTest, ASearchWithoutAMatchReadsTheTableInBatches) {
  area().GoTop();
  io_->reads = 0;
  int asked = 0;
  EXPECT_EQ(area().cursor().Find(
                RecordCursor::FindFrom::kTop, [&] { return false; },
                [&] {
                  ++asked;
                  return false;
                }),
            RecordCursor::FindResult::kNotFound);
  // A few records one by one, then the whole table (about 1.3 MB) in
  // batches of 256 KB: not a read per record.
  EXPECT_LT(io_->reads, 80);
  EXPECT_GT(asked, 5) << "asked to stop as it goes";
  EXPECT_EQ(area().recno(), kRecords) << "still on the first record in name order";
}

TEST_F(WorkAreaFindTest, AStopLeavesThePointerAndReportsIt) {
  area().Goto(7);
  int asked = 0;
  EXPECT_EQ(area().cursor().Find(
                RecordCursor::FindFrom::kTop, [] { return false; }, [&] { return ++asked > 50; }),
            RecordCursor::FindResult::kStopped);
  EXPECT_EQ(area().recno(), 7u);
}

TEST_F(WorkAreaFindTest, LocateContinueAndCountAgreeWithTheIndexOrder) {
  EXPECT_TRUE(area().cursor().Locate("BSTATE = 'MA'"));
  EXPECT_EQ(area().recno(), 3000u);
  EXPECT_TRUE(area().cursor().Continue());
  EXPECT_EQ(area().recno(), 2900u);
  io_->reads = 0;
  EXPECT_EQ(area().cursor().Count("BSTATE = 'MA'"), 30u);
  EXPECT_LT(io_->reads, 20) << "COUNT reads in batches";
  EXPECT_TRUE(area().eof());
  EXPECT_FALSE(area().cursor().Locate("BSTATE = 'XX'"));
  EXPECT_TRUE(area().eof()) << "LOCATE without a match ends at end of file";
}

TEST_F(WorkAreaFindTest, ARunOfMovesReadsEachRecordOnce) {
  area().GoTop();
  EndLeases();
  io_->reads = 0;
  {
    RecordCursor::ReadRun run(area().cursor());
    for (int pass = 0; pass < 2; ++pass) {
      area().GoTop();
      for (int i = 0; i < 9; ++i) area().Skip(1);
      area().Skip(-4);
    }
    area().Goto(kRecords);
  }
  // One check of the table at the start, the nine records after the first
  // once (the first was read by the GO TOP before the run).
  EXPECT_EQ(io_->reads, 1 + 9);
  EXPECT_EQ(area().recno(), kRecords);

  // Outside a run each move checks the table (one read); a record read
  // before is not read again while nobody changes the table.
  EndLeases();
  io_->reads = 0;
  area().Goto(kRecords - 1);
  area().Goto(kRecords);
  EXPECT_EQ(io_->reads, 2);
  io_->reads = 0;
  area().Skip(0);  // always the record as the table holds it now
  EXPECT_EQ(io_->reads, 2);

  // A SEEK checks the table once too, though it both places the cursor and
  // moves to the record under it.
  ASSERT_TRUE(area().cursor().Seek(Value::Chars("N6999")));
  EndLeases();
  io_->reads = 0;
  ASSERT_TRUE(area().cursor().Seek(Value::Chars("N6999")));
  EXPECT_EQ(io_->reads, 1);
  EXPECT_EQ(area().recno(), 3000u);
  // Within the lease that SEEK took, the next ones check nothing (and the
  // record was read before).
  rt_.work_areas().read_leases().set_lease_ms(60000);
  EndLeases();
  ASSERT_TRUE(area().cursor().Seek(Value::Chars("N6999")));
  io_->reads = 0;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(area().cursor().Seek(Value::Chars("N6999")));
  EXPECT_EQ(io_->reads, 0);
}

TEST_F(WorkAreaFindTest, AnotherUsersChangeIsSeenAtTheNextRun) {
  area().Goto(5);
  { RecordCursor::ReadRun run(area().cursor()); }
  Runtime other;
  WorkArea& b = other.work_areas().current();
  ASSERT_TRUE(b.Use("NAME"));
  b.Goto(5);
  ASSERT_TRUE(b.changes().Lock());
  ASSERT_TRUE(b.changes().Replace("BSTATE", Value::Chars("NY")));
  b.changes().Unlock();
  {
    RecordCursor::ReadRun run(area().cursor());
    area().Goto(6);
    area().Goto(5);
    EXPECT_EQ(area().GetField("BSTATE").text(), "NY");
  }
  // And without a run, at the next move.
  ASSERT_TRUE(b.changes().Lock());
  ASSERT_TRUE(b.changes().Replace("BSTATE", Value::Chars("CA")));
  b.changes().Unlock();
  area().Goto(5);
  EXPECT_EQ(area().GetField("BSTATE").text(), "CA");
}

}  // namespace
}  // namespace hal
