/*
 * Runs PackAllTables over real DBF files in a temporary directory, then checks the files and the
 * work areas it leaves behind. The fixture puts three contacts in area 1, the second marked
 * deleted, and one state in area 2. The tests vary what the pack meets: missing tables, a full
 * disk, another directory, a second process. Where no message is expected they use Run and look at
 * the returned list; otherwise they use Start, which returns while a message is waiting, then send
 * keys and Continue. In the failure tests a count of three contacts means that the marked one was
 * not removed.
 */
#include "app/database_packing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "calendar/appointment_store.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

class DatabasePackingTest : public ::testing::Test {
 protected:
  DatabasePackingTest() {
    rt.switches().bell = false;
    testing::CreateContactTable();
    WorkArea& names = rt.work_areas().area(1);
    EXPECT_TRUE(names.Use("NAME.DBF"));
    testing::AddContact(names, {"Smith", "John", "A", "Acme", "A100", "MA"});
    testing::AddContact(names, {"Jones", "Mary", "C", "Zeta", "B200", "NY"});
    testing::AddContact(names, {"Brown", "Ann", "B", "Beta", "C300", "CA"});
    testing::IndexContacts(names);
    names.Goto(2);
    EXPECT_TRUE(names.changes().Lock());
    names.changes().Delete();
    DbfTable::Create("STATE.DBF", {DbfField{"STATE", 'C', 2, 0, 0}, DbfField{"NAME", 'C', 20, 0, 0}}, {});
    rt.work_areas().Select(2);
    WorkArea& states = rt.work_areas().current();
    EXPECT_TRUE(states.Use("STATE.DBF"));
    states.changes().AppendRecordWith({{"STATE", Value::Chars("MA")}});
    states.indexes().IndexOn(testing::kStateKey, "ST");
    rt.work_areas().Select(1);
  }
  WorkArea& names() { return rt.work_areas().area(1); }

  // Declared first, so the directory is in place before the constructor writes files by relative
  // name, and it is destroyed after the runtime that uses them.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
};

TEST_F(DatabasePackingTest, RemovesMarkedContactsForGoodWithoutTheTodoAndAppointmentTables) {
  ASSERT_FALSE(std::filesystem::exists("TODO.DBF"));
  ASSERT_FALSE(std::filesystem::exists("APPT.DBF"));
  std::vector<std::string> in_use;
  ASSERT_TRUE(harness.Run([&] { in_use = PackAllTables(rt); }));
  EXPECT_TRUE(in_use.empty());
  EXPECT_EQ(names().LastRec(), 2u);
  EXPECT_EQ(names().indexes().order(), 1);
  // Smith and Brown remain from records 1 and 3, so Brown is now record 2. Standing on 2 and not
  // on 1 shows that the area was placed by the index, not by record number.
  EXPECT_EQ(names().recno(), 2u);  // Brown, first in last-name order
  EXPECT_EQ(testing::CheckIndexes(rt, names()), "");
  EXPECT_EQ(rt.work_areas().area(2).alias(), "STATE");
  EXPECT_FALSE(std::filesystem::exists("TODO.DBF"));
}

// A disk with no room for the new copy: each table stays as it was, the
// message says why, and the contact data is open again.
TEST_F(DatabasePackingTest, AFullDiskLeavesEveryTableAsItWasAndSaysSo) {
  // Closed by the test itself, so the count of 3 at the end shows that the pack put the table in
  // use again.
  names().Close();
  const std::string before = TempCwd::ReadFile("NAME.DBF");
  // Installed only now, because the fixture's own tables have to grow while they are being filled.
  rt.work_areas().set_file_io(std::make_shared<testing::FailingFileIo>(0, testing::FailingFileIo::Mode::kGrowth));
  harness.Start([&] { PackAllTables(rt); });
  ASSERT_FALSE(harness.finished());
  const std::string screen = harness.Screen();
  EXPECT_NE(screen.find("No space left on device"), std::string::npos) << screen;
  EXPECT_NE(screen.find("It was not packed."), std::string::npos) << screen;
  // The table is as it was: nothing to repair.
  EXPECT_EQ(screen.find("haldor repair"), std::string::npos) << screen;
  harness.Key("Enter").Key("Enter");  // this message and the state table's
  harness.Continue();
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), before);
  EXPECT_EQ(names().LastRec(), 3u);
  EXPECT_EQ(rt.work_areas().area(2).alias(), "STATE");
}

TEST_F(DatabasePackingTest, PacksTheAppointmentTableInTheCalendarsDirectory) {
  std::filesystem::create_directory("shared");
  {
    calendar::AppointmentStore store(rt, calendar::AppointmentFiles("shared/"));
    ASSERT_EQ(store.Open(), calendar::StoreOpening::kOpen);
    calendar::Appointment a;
    a.user = "ALICE";
    a.date = DayNumber(2026, 3, 9);
    a.time = a.end_time = "09:00";
    ASSERT_TRUE(store.Add(a));
    // The mark goes on the current record, so ALICE is deleted before BOB is added and becomes
    // current.
    ASSERT_TRUE(store.area().changes().Lock());
    store.area().changes().Delete();
    store.area().changes().Unlock();
    a.user = "BOB";
    ASSERT_TRUE(store.Add(a));
  }
  rt.work_areas().Select(1);
  ::setenv("HALDOR_APPTDIR", "shared/", 1);
  std::vector<std::string> in_use;
  // The outcome is kept and asserted only after the variable is unset: a failing ASSERT returns at
  // once and would leave HALDOR_APPTDIR set for later tests in this process.
  const bool ran = harness.Run([&] { in_use = PackAllTables(rt); });
  ::unsetenv("HALDOR_APPTDIR");
  ASSERT_TRUE(ran);
  EXPECT_TRUE(in_use.empty());
  EXPECT_FALSE(std::filesystem::exists("APPT.DBF"));
  calendar::AppointmentStore store(rt, calendar::AppointmentFiles("shared"));
  ASSERT_EQ(store.Open(), calendar::StoreOpening::kOpen);
  EXPECT_EQ(store.area().LastRec(), 1u);
  EXPECT_EQ(store.Current().user, "BOB");
}

TEST_F(DatabasePackingTest, ATableAnotherProcessHoldsIsLeftAsItWas) {
  // Closed before the fork, so the child inherits no open table and holds NAME.DBF only through
  // its own Open.
  rt.work_areas().CloseDatabases();
  // The child writes to ready once it has the table open; the parent writes to done when the child
  // may let go.
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  // The child leaves through _exit, so it runs neither the fixture's destructors nor the test
  // framework. Its code tells what failed: 1 the open, 2 the write to ready, 3 the read from done.
  if (child == 0) {
    int code = 0;
    try {
      auto table = DbfTable::Open("NAME.DBF", DbfTable::Options{});
      char c = 'r';
      if (::write(ready[1], &c, 1) != 1) code = 2;
      if (::read(done[0], &c, 1) != 1) code = 3;
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  harness.Start([&] { PackAllTables(rt); });
  EXPECT_NE(harness.Screen().find("NAME.DBF is in use by another user"), std::string::npos);
  harness.Key("Enter");
  harness.Continue();
  EXPECT_TRUE(harness.finished());
  c = 'd';
  // Sent only after the pack has finished, so the table is held during the whole run.
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  EXPECT_EQ(names().LastRec(), 3u);
  names().Goto(2);
  EXPECT_TRUE(names().cursor().deleted());
  EXPECT_EQ(testing::CheckIndexes(rt, names()), "");
}

}  // namespace
}  // namespace hal
