// Two processes on the same files: the locks must hold between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/child_process.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::JoinChild;
using testing::ParseFieldList;
using testing::Signal;
using testing::SpawnChild;
using testing::TempDir;

// The fault kind an open throws, as an exit status: 0 opened, 1 in use, 2 other.
int TryOpen(const std::string& path, bool exclusive) {
  DbfTable::Options o;
  o.exclusive = exclusive;
  try {
    DbfTable::Open(path, o);
    return 0;
  } catch (const RuntimeFault& f) {
    return f.kind() == FaultKind::kInUse ? 1 : 2;
  }
}

class DbfSharedUseTest : public ::testing::Test {
 protected:
  void SetUp() override { DbfTable::Create(path_, ParseFieldList("WHO,C,1:SEQ,N,6:NOTES,M"), {}); }

  TempDir dir_;
  std::string path_ = dir_.File("T.DBF");
};

TEST_F(DbfSharedUseTest, ExclusiveAndSharedOpensExcludeEachOtherAcrossProcesses) {
  struct Case {
    bool parent_exclusive, child_exclusive;
    int child_result;
  } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 1}, {true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parent_exclusive) + std::to_string(c.child_exclusive));
    DbfTable::Options o;
    o.exclusive = c.parent_exclusive;
    auto held = DbfTable::Open(path_, o);
    EXPECT_EQ(JoinChild(SpawnChild([&] { return TryOpen(path_, c.child_exclusive); })), c.child_result);
  }
  // Once the parent has closed, exclusive use is free again.
  EXPECT_EQ(JoinChild(SpawnChild([&] { return TryOpen(path_, true); })), 0);
}

TEST_F(DbfSharedUseTest, RecordLocksHoldBetweenProcesses) {
  auto t = DbfTable::Open(path_, {});
  ASSERT_EQ(t->AppendRecord(t->BlankRecord()), 1u);  // locked for us by the append
  Signal to_child, to_parent;
  pid_t child = SpawnChild([&] {
    auto c = DbfTable::Open(path_, {});
    if (c->LockRecord(1)) return 10;  // must be refused while the parent holds it
    to_parent.Send();
    if (!to_child.Wait()) return 91;  // parent has unlocked
    if (!c->LockRecord(1)) return 11;
    to_parent.Send();
    if (!to_child.Wait()) return 91;  // parent has tried and failed
    return 0;
  });
  EXPECT_TRUE(to_parent.Wait());
  t->UnlockAll();
  to_child.Send();
  EXPECT_TRUE(to_parent.Wait());
  EXPECT_FALSE(t->LockRecord(1));
  EXPECT_FALSE(t->LockTable());
  to_child.Send();
  EXPECT_EQ(JoinChild(child), 0);
  EXPECT_TRUE(t->LockRecord(1));  // the child's lock went with it
}

TEST_F(DbfSharedUseTest, ConcurrentAppendsNeverClashAndSeeEachOther) {
  constexpr int kEach = 300;
  Signal done, go_a, go_b;
  // Each writer appends its own numbered records, then says it is done
  // (whatever happened, so the parent never waits for ever) and, once both
  // are done, checks that it sees the other's records.
  auto appender = [&](char who, Signal* go) {
    return [&done, who, go, path = path_]() {
      int code = 0;
      std::unique_ptr<DbfTable> t;
      try {
        DbfTable::Options o;
        o.sync = DbfTable::SyncMode::kDeferred;  // the locking is the same; the test stays quick
        t = DbfTable::Open(path, o);
        for (int i = 0; i < kEach && code == 0; ++i) {
          std::string rec = t->BlankRecord();
          t->SetField(&rec, 0, Value::Chars(std::string(1, who)));
          t->SetField(&rec, 1, Value::Number(i));
          t->SetField(&rec, 2, Value::Memo(std::string(1 + i % 700, who) + std::to_string(i)));
          if (t->AppendRecord(rec) == 0) code = 20;
          t->UnlockAll();
        }
        t->Flush();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %c: %s\n", who, e.what());
        code = 98;
      }
      done.Send();
      if (!go->Wait()) return 91;
      if (code != 0) return code;
      t->Refresh();
      if (t->record_count() != 2 * kEach) return 21;
      std::string rec;
      for (uint32_t r = 1; r <= t->record_count(); ++r) {
        t->ReadRecord(r, &rec);
        if (t->GetField(rec, 0).text()[0] != who) return 0;
      }
      return 22;
    };
  };
  pid_t a = SpawnChild(appender('A', &go_a));
  pid_t b = SpawnChild(appender('B', &go_b));
  EXPECT_TRUE(done.Wait());
  EXPECT_TRUE(done.Wait());
  go_a.Send();
  go_b.Send();
  EXPECT_EQ(JoinChild(a), 0);
  EXPECT_EQ(JoinChild(b), 0);

  auto t = DbfTable::Open(path_, {});
  ASSERT_EQ(t->record_count(), 2u * kEach);
  int next[2] = {0, 0};
  std::string rec;
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    t->ReadRecord(r, &rec);
    char who = t->GetField(rec, 0).text()[0];
    ASSERT_TRUE(who == 'A' || who == 'B') << r;
    int seq = static_cast<int>(t->GetField(rec, 1).number());
    EXPECT_EQ(seq, next[who - 'A']++) << "record " << r;
    EXPECT_EQ(t->GetField(rec, 2).text(), std::string(1 + seq % 700, who) + std::to_string(seq)) << r;
  }
  EXPECT_EQ(next[0], kEach);
  EXPECT_EQ(next[1], kEach);
}

}  // namespace
}  // namespace hal
