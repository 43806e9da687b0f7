// A writer killed (SIGKILL) at a random moment: the table must open again
// with every record whose append had returned, and a pack cut off anywhere
// must leave either the whole old table or the whole packed one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ParseFieldList;
using testing::TempDir;

// The memo text follows from the record number alone, so a checker can rebuild it without being
// told what was written. The run of m's has 1 to 1400 characters: for i = 40, 40 * 37 = 1480, 1480
// % 1400 = 80, giving 81. The number at the end keeps apart memos whose runs are equally long.
std::string MemoFor(int i) {
  return std::string(static_cast<size_t>(1 + i * 37 % 1400), 'm') + "\r\n" + std::to_string(i);
}

TEST(DbfKillTest, AKilledAppenderLosesNoReturnedRecord) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string path = dir.File("T.DBF");
    DbfTable::Create(path, ParseFieldList("SEQ,N,8:NOTES,M"), {});
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child appends without end and reports over the pipe. The parent waits for enough
    // reports, kills it and then opens the table itself.
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      DbfTable::Options o;
      // A killed process loses nothing from the page cache, so the cheap
      // mode must already be safe against kills.
      o.sync = round % 2 == 0 ? DbfTable::SyncMode::kDeferred : DbfTable::SyncMode::kEveryWrite;
      auto t = DbfTable::Open(path, o);
      for (int i = 0;; ++i) {
        std::string rec = t->BlankRecord();
        t->SetField(&rec, 0, Value::Number(i));
        t->SetField(&rec, 1, Value::Memo(MemoFor(i)));
        if (t->AppendRecord(rec) == 0) ::_exit(3);
        t->UnlockAll();
        // The number goes out only after the append has returned, so each value the parent reads
        // stands for a record that must survive the kill.
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(fds[1]);
    // Starting at -1 makes the later demand last + 1 = 0 records if no report ever arrives. The
    // child goes on appending until the kill lands, so the pipe is drained afterwards to pick up
    // its final reports.
    int last = -1, value;
    const int stop_after = 20 + static_cast<int>(rng() % 200);
    while (last < stop_after && ::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::usleep(rng() % 3000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::close(fds[0]);

    auto t = DbfTable::Open(path, {});
    EXPECT_TRUE(t->damage().empty()) << t->damage();
    // More records than reported are allowed, because the kill can fall between an append and its
    // report. With last = 57 the table must hold at least 58 records, and 59 is also right.
    ASSERT_GE(t->record_count(), static_cast<uint32_t>(last + 1));
    std::string rec;
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      t->ReadRecord(r, &rec);
      // Record numbers start at 1 and the child's counter at 0, so record r holds r - 1.
      // Unreported records are checked too: one that is counted must be whole, memo included.
      ASSERT_EQ(t->GetField(rec, 0).number(), r - 1);
      ASSERT_EQ(t->GetField(rec, 1).text(), MemoFor(static_cast<int>(r - 1)));
    }
    // And it takes new records at once.
    EXPECT_NE(t->AppendRecord(t->BlankRecord()), 0u);
  }
}

TEST(DbfKillTest, AKilledPackLeavesOneWholeTable) {
  std::mt19937 rng(777);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string path = dir.File("T.DBF");
    DbfTable::Create(path, ParseFieldList("SEQ,N,8:NOTES,M"), {});
    // A multiple of 3, so that marking every third record deletes exactly 1000 and a finished pack
    // leaves exactly 2000.
    const int kRecords = 3000;
    {
      DbfTable::Options o;
      o.exclusive = true;
      o.sync = DbfTable::SyncMode::kDeferred;
      auto t = DbfTable::Open(path, o);
      for (int i = 0; i < kRecords; ++i) {
        std::string rec = t->BlankRecord();
        t->SetField(&rec, 0, Value::Number(i));
        t->SetField(&rec, 1, Value::Memo(MemoFor(i)));
        DbfTable::SetDeleted(&rec, i % 3 == 0);
        t->AppendRecord(rec);
      }
    }
    // The filling table was closed at the end of its block, which leaves the child free to open
    // the file for exclusive use. The parent then waits less than 40 ms, so the kill may come
    // before, during or after the pack.
    pid_t child = ::fork();
    if (child == 0) {
      DbfTable::Options o;
      o.exclusive = true;
      try {
        DbfTable::Open(path, o)->Pack(true);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    ::usleep(rng() % 40000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    auto t = DbfTable::Open(path, {});
    const uint32_t n = t->record_count();
    ASSERT_TRUE(n == kRecords || n == kRecords * 2 / 3) << n;
    std::string rec;
    int expect = 0;
    for (uint32_t r = 1; r <= n; ++r, ++expect) {
      // In a packed table the multiples of 3 are gone, so the expected number steps over them: 1,
      // 2, 4, 5, 7. One step is enough, as two neighbours are never both multiples of 3.
      if (n != kRecords && expect % 3 == 0) ++expect;
      t->ReadRecord(r, &rec);
      ASSERT_EQ(t->GetField(rec, 0).number(), expect);
      ASSERT_EQ(t->GetField(rec, 1).text(), MemoFor(expect));
    }
    // Opening for exclusive use clears away what the cut-off pack left.
    t.reset();
    DbfTable::Options o;
    o.exclusive = true;
    DbfTable::Open(path, o);
    EXPECT_EQ(testing::ListDirectory(dir.path()), "T.DBF T.DBT");
  }
}

}  // namespace
}  // namespace hal
