// Two processes working on the contact table through their work areas:
// record locks, exclusive use, appends with every index open, PACK refused
// while the other holds the table, and the read leases, which must never
// keep the other's writes out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::CheckIndexes;
using testing::Contact;
using testing::TempCwd;

using testing::JoinChild;
using testing::Signal;

// Runs `body` in a child process with a run time of its own.
pid_t Spawn(const std::function<int(Runtime&)>& body) {
  return testing::SpawnChild([&] {
    Runtime rt;
    return body(rt);
  });
}

int Join(pid_t pid) { return JoinChild(pid); }

Contact Person(const std::string& who, int i) {
  std::string n = std::to_string(i);
  return {who + n, "F" + n, "X", "Co" + n, who.substr(0, 1) + n, "MA"};
}

class WorkAreaSharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateContactTable();
    ASSERT_TRUE(area().Use("NAME"));
    for (int i = 1; i <= 5; ++i) AddContact(area(), Person("Base", i));
    testing::IndexContacts(area());
    area().changes().Unlock();
  }
  WorkArea& area() { return rt_.work_areas().current(); }

  TempCwd cwd_;
  Runtime rt_;
};

TEST_F(WorkAreaSharedTest, RecordLocksHoldAgainstTheOtherProcess) {
  area().Goto(2);
  ASSERT_TRUE(area().changes().Lock());
  Signal locked, looked;
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.Goto(2);
    if (a.changes().Lock()) return 2;
    a.Goto(3);
    if (!a.changes().Lock()) return 3;
    locked.Send();
    return looked.Wait() ? 0 : 4;  // keeps record 3 locked until the parent has looked
  });
  ASSERT_TRUE(locked.Wait());
  area().Goto(3);
  EXPECT_FALSE(area().changes().Lock());
  looked.Send();
  EXPECT_EQ(Join(child), 0);
  EXPECT_TRUE(area().changes().Lock());  // released when the other process ended
}

TEST_F(WorkAreaSharedTest, ExclusiveUseAndPackRefusedWhileHeldOpen) {
  area().Goto(1);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    WorkArea::UseOptions exclusive;
    exclusive.exclusive = true;
    if (a.Use("NAME", exclusive)) return 1;
    if (!rt.work_areas().neterr()) return 2;
    if (!a.Use("NAME")) return 3;  // shared use is fine
    a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    try {
      a.table_commands().Pack();
      return 4;
    } catch (const RuntimeFault& f) {
      if (f.kind() != FaultKind::kInUse) return 5;
    }
    return a.LastRec() == 5 ? 0 : 6;
  });
  EXPECT_EQ(Join(child), 0);
  area().Skip(0);
  EXPECT_EQ(area().LastRec(), 5u);
  area().Goto(1);
  EXPECT_TRUE(area().cursor().deleted());
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

TEST_F(WorkAreaSharedTest, ConcurrentAppendsSeeEachOthersRecordsAndKeys) {
  constexpr int kEach = 120;
  Signal go, appended, checked;
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    if (!go.Wait()) return 6;
    for (int i = 0; i < kEach; ++i) {
      if (AddContact(a, Person("Kid", i)) == 0) return 2;
    }
    appended.Send();
    if (!checked.Wait()) return 7;  // the parent's appends are done too
    a.indexes().SetOrder(1);
    if (!a.cursor().Seek(Value::Chars("PARENT7"))) return 3;
    a.indexes().SetOrder(3);
    if (!a.cursor().Seek(Value::Chars("P119"))) return 4;
    if (a.LastRec() != 5 + 2 * kEach) return 5;
    return 0;
  });
  go.Send();
  for (int i = 0; i < kEach; ++i) ASSERT_NE(AddContact(area(), Person("Parent", i)), 0u) << i;
  EXPECT_TRUE(appended.Wait());
  checked.Send();
  EXPECT_EQ(Join(child), 0);
  area().indexes().SetOrder(2);
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("CO99 ")));
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 6), "Kid99 ");
  EXPECT_EQ(area().LastRec(), 5u + 2 * kEach);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

// A change of a record this user has not locked is refused in shared use,
// naming the table, with nothing written - not even a memo text; with the
// lock (or in exclusive use) it goes through.
TEST_F(WorkAreaSharedTest, ChangesOfRecordsNotLockedAreRefused) {
  struct Case {
    const char* what;
    std::function<bool(WorkArea&)> change;
  };
  const Case cases[] = {
      {"REPLACE", [](WorkArea& a) { return a.changes().Replace("LAST", Value::Chars("Changed")); }},
      {"several fields",
       [](WorkArea& a) {
         return a.changes().ReplaceFields({{"FIRST", Value::Chars("Changed")}});
       }},
      {"memo", [](WorkArea& a) { return a.changes().Replace("COMMENTS", Value::Memo("a new memo text")); }},
      {"DELETE",
       [](WorkArea& a) {
         a.changes().Delete();
         return a.cursor().deleted();
       }},
      {"RECALL",
       [](WorkArea& a) {
         a.changes().Recall();
         return !a.cursor().deleted();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    area().Goto(2);
    const std::string before(area().cursor().view());
    const auto memo_size = std::filesystem::file_size("NAME.DBT");
    try {
      c.change(area());
      ADD_FAILURE() << "not refused";
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::kOther);
      EXPECT_NE(std::string(fault.what()).find("NAME.DBF"), std::string::npos) << fault.what();
    }
    area().Goto(2);
    EXPECT_EQ(area().cursor().view(), before);
    EXPECT_EQ(std::filesystem::file_size("NAME.DBT"), memo_size);
    ASSERT_TRUE(area().changes().Lock());
    if (std::string_view(c.what) == "RECALL") area().changes().Delete();
    EXPECT_TRUE(c.change(area()));
    area().changes().Unlock();
  }
  // Exclusive use needs no record lock.
  WorkArea::UseOptions exclusive;
  exclusive.exclusive = true;
  ASSERT_TRUE(area().Use("NAME", exclusive));
  area().Goto(3);
  EXPECT_TRUE(area().changes().Replace("LAST", Value::Chars("Mine")));
}

// A record the other process holds cannot be locked here, so it cannot be
// changed here either.
TEST_F(WorkAreaSharedTest, ARecordTheOtherProcessHoldsCannotBeChanged) {
  Signal locked, looked;
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.Goto(4);
    if (!a.changes().Lock()) return 2;
    locked.Send();
    return looked.Wait() ? 0 : 3;
  });
  ASSERT_TRUE(locked.Wait());
  area().Goto(4);
  EXPECT_FALSE(area().changes().Lock());
  EXPECT_THROW(area().changes().Replace("LAST", Value::Chars("Overwritten")), RuntimeFault);
  looked.Send();
  EXPECT_EQ(Join(child), 0);
  area().Goto(4);
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 5), "Base4");
}

// LASTREC() counts the records the other process added, without a move.
TEST_F(WorkAreaSharedTest, LastRecCountsTheOtherProcesssAppends) {
  area().Goto(2);
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    return AddContact(a, Person("Child", 1)) != 0 ? 0 : 2;
  });
  ASSERT_EQ(Join(child), 0);
  EXPECT_EQ(Expression::Compile(rt_, "LASTREC()")->Evaluate(rt_).number(), 6);
  EXPECT_EQ(area().recno(), 2u) << "the pointer stays";
}

// A reader keeps its index read lock as a lease after its moves; one that
// then stops (here: waiting for the child) must not hold the child's
// append up, and sees it at its next move.
TEST_F(WorkAreaSharedTest, AReaderThatStopsLetsTheOtherProcessWrite) {
  area().GoTop();
  area().Skip(1);
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.indexes().SetIndex({"LNAME"});
    return AddContact(a, Person("Aaron", 1)) != 0 ? 0 : 2;
  });
  ASSERT_EQ(Join(child), 0);
  area().GoTop();
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 6), "Aaron1");
}

// The same after a run of reads longer than a lease: the watch thread
// looks at the lock while the run holds it and ends the lease that follows.
TEST_F(WorkAreaSharedTest, ALeaseAfterALongRunIsEndedToo) {
  rt_.work_areas().read_leases().EndIdle(nullptr);  // the run takes the lock afresh
  {
    RecordCursor::ReadRun run(area().cursor());
    area().GoTop();
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * ReadLeases::kLeaseMs));
  }
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.indexes().SetIndex({"LNAME"});
    return AddContact(a, Person("Aaron", 1)) != 0 ? 0 : 2;
  });
  ASSERT_EQ(Join(child), 0);
  area().GoTop();
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 6), "Aaron1");
}

// A reader that never stops takes its lease afresh again and again; a
// writer waiting meanwhile must get its turn between two leases.
TEST_F(WorkAreaSharedTest, AWriterGetsInBetweenReadsThatNeverStop) {
  area().GoTop();
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    for (int i = 1; i <= 3; ++i) {
      if (AddContact(a, Person("Child", i)) == 0) return 10 + i;
    }
    return 0;
  });
  int status = 0;
  pid_t ended = 0;
  uint64_t moves = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0) {
    area().Skip(1);
    if (area().eof()) area().GoTop();
    ++moves;
  }
  ASSERT_EQ(ended, child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "after " << moves << " moves of the reader";
  EXPECT_EQ(area().cursor().Refresh(), 8u);
}

// Two opens of the table in one process: a write through the second ends
// the first one's lease at once instead of waiting for it, and the first
// sees the new record at its next move.
TEST_F(WorkAreaSharedTest, AWriteThroughAnotherOpenEndsThisOnesLease) {
  rt_.work_areas().read_leases().set_lease_ms(60000);  // only the write can end it
  area().GoTop();
  WorkArea& other = rt_.work_areas().area(2);
  WorkArea::UseOptions options;
  options.alias = "OTHER";
  ASSERT_TRUE(other.Use("NAME", options));
  other.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  ASSERT_NE(AddContact(other, Person("Aaron", 1)), 0u);
  area().GoTop();
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 6), "Aaron1");
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

}  // namespace
}  // namespace hal
