// The exclusive reopen around a pack: the table comes back open as it was
// (shared, same alias, indexes, order and record) whether the change ran,
// was refused because another user holds the table, or failed.
#include "runtime/storage/table_packing.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

// Each test starts from a shared table of four contacts with record 1 marked deleted, order 2
// controlling and the pointer on record 3. None of these are defaults, so a reopen that forgets
// one shows up in ExpectOpenAsBefore().
class TablePackingTest : public ::testing::Test {
 protected:
  TablePackingTest() {
    testing::CreateContactTable();
    WorkArea::UseOptions shared;
    shared.alias = "PEOPLE";
    EXPECT_TRUE(area().Use("NAME", shared));
    for (const char* last : {"Smith", "Jones", "Brown", "Adams"}) {
      testing::AddContact(area(), {last, "A", "", "", "", ""});
    }
    testing::IndexContacts(area());
    area().Goto(1);
    EXPECT_TRUE(area().changes().Lock());
    // Only marks the record: LastRec() stays 4 until a pack drops it, which is how the tests tell
    // whether a pack ran.
    area().changes().Delete();
    area().indexes().SetOrder(2);
    area().Goto(3);
  }
  WorkArea& area() { return rt.work_areas().current(); }

  // The area is open shared as the fixture left it.
  void ExpectOpenAsBefore() {
    EXPECT_FALSE(area().exclusive());
    EXPECT_EQ(area().alias(), "PEOPLE");
    // ASSERT leaves only this helper, not the calling test; it keeps IndexKey(1) from being asked
    // when no index is open.
    ASSERT_EQ(area().indexes().index_count(), 3);
    EXPECT_EQ(area().indexes().IndexKey(1), testing::kNameKey);
    EXPECT_EQ(area().indexes().order(), 2);
    // Compares the number, not the contact: once record 1 is packed away, Brown moves to 2 and
    // Adams to 3.
    EXPECT_EQ(area().recno(), 3u);
  }

  // Declared before rt so that the directory exists first and outlives the runtime's open files.
  TempCwd cwd;
  Runtime rt;
};

TEST_F(TablePackingTest, TheChangeRunsForExclusiveUseAndTheTableComesBackShared) {
  bool was_exclusive = false;
  EXPECT_TRUE(WithExclusiveUse(area(), [&](WorkArea& a) {
    // Noted inside the change, because the area is shared again by the time the call returns.
    was_exclusive = a.exclusive();
    a.table_commands().Pack();
  }));
  EXPECT_TRUE(was_exclusive);
  ExpectOpenAsBefore();
  EXPECT_EQ(area().LastRec(), 3u);
  EXPECT_EQ(testing::CheckIndexes(rt, area()), "");
}

TEST_F(TablePackingTest, ATableAnotherUserHoldsIsLeftAsItWas) {
  Runtime other;
  // A second runtime stands in for the other user; its open table is enough to refuse exclusive
  // use.
  ASSERT_TRUE(other.work_areas().current().Use("NAME"));
  bool ran = false;
  EXPECT_FALSE(WithExclusiveUse(area(), [&](WorkArea&) { ran = true; }));
  EXPECT_FALSE(ran);
  ExpectOpenAsBefore();
  EXPECT_EQ(area().LastRec(), 4u);
}

TEST_F(TablePackingTest, AFailingChangeComesOutWithTheTableOpenAgain) {
  // Throws before touching the table, so all four records must remain.
  EXPECT_THROW(WithExclusiveUse(area(), [](WorkArea&) { throw RuntimeFault(FaultKind::kOther, "disk full"); }),
               RuntimeFault);
  EXPECT_FALSE(area().exclusive());
  EXPECT_EQ(area().alias(), "PEOPLE");
  EXPECT_EQ(area().indexes().index_count(), 3);
  EXPECT_EQ(area().LastRec(), 4u);
}

TEST_F(TablePackingTest, PackTableFileTellsMissingHeldAndPackedApart) {
  area().Close();
  EXPECT_EQ(PackTableFile(area(), "NOSUCH.DBF", {}), PackOutcome::kMissing);
  {
    // Scoped so that this user's hold ends before the pack that must succeed.
    Runtime other;
    ASSERT_TRUE(other.work_areas().current().Use("NAME"));
    EXPECT_EQ(PackTableFile(area(), "NAME.DBF", {"LNAME"}), PackOutcome::kInUse);
  }
  EXPECT_FALSE(area().used());
  // An index file that does not exist is passed over.
  EXPECT_EQ(PackTableFile(area(), "NAME.DBF", {"LNAME", "NOINDEX", "ACCT"}), PackOutcome::kPacked);
  EXPECT_FALSE(area().used());
  ASSERT_TRUE(area().Use("NAME"));
  EXPECT_EQ(area().LastRec(), 3u);
  // COMPANY was not among the indexes given to the pack, so opening it here must bring it into
  // step with the three remaining records.
  area().indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  EXPECT_EQ(testing::CheckIndexes(rt, area()), "");
}

}  // namespace
}  // namespace hal
