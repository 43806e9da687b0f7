/*
 * Checks that packing, memo compaction and zapping keep the right records, shrink the memo file
 * where they should and never leave a half-replaced table. The tests start from one fixture table
 * of five records, two of them marked deleted and one with a rewritten memo, so there is something
 * to remove from both files. The failure tests open the table through a file layer that can be
 * told which call to fail; it is armed just before the operation and disarmed before the results
 * are read. Whether a replacement was already under way decides if the old or the packed table is
 * expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/file_replacement.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::FailingFileIo;
using testing::ListDirectory;
using testing::ParseFieldList;
using testing::ReadFileBytes;
using testing::TempDir;

// Name and memo of every record, "*" before the name of a deleted one.
std::vector<std::string> Contents(DbfTable& t) {
  std::vector<std::string> out;
  std::string rec;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.ReadRecord(r, &rec);
    // The name keeps its padding to the field width of 4, so the first fixture record reads "a
    // |short".
    out.push_back((DbfTable::IsDeleted(rec) ? "*" : "") + t.GetField(rec, 0).text() + "|" + t.GetField(rec, 1).text());
  }
  return out;
}

class DbfPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,4:NOTES,M"), {});
    auto t = DbfTable::Open(dir_.File("T.DBF"), {});
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
      std::string rec = t->BlankRecord();
      t->SetField(&rec, 0, Value::Chars(names[i]));
      // With CR LF each memo is 602 bytes, too long for a single 512-byte memo block, so dropped
      // and replaced memos free a visible amount of space.
      t->SetField(&rec, 1, Value::Memo(std::string(600, static_cast<char>('A' + i)) + "\r\n"));
      // Marks b and d, so a pack must report 2 removed and leave a, c and e.
      DbfTable::SetDeleted(&rec, i % 2 == 1);
      t->AppendRecord(rec);
    }
    // A changed memo leaves its old blocks behind until the memo is compacted.
    std::string rec;
    t->ReadRecord(1, &rec);
    t->SetField(&rec, 1, Value::Memo("short"));
    t->WriteRecord(1, rec);
  }

  // Pack and Zap demand exclusive use. The failure tests pass their own file layer; the others
  // leave it null.
  std::unique_ptr<DbfTable> OpenExclusive(std::shared_ptr<FileIo> io = nullptr) {
    DbfTable::Options o;
    o.exclusive = true;
    o.io = std::move(io);
    return DbfTable::Open(dir_.File("T.DBF"), o);
  }

  TempDir dir_;
};

TEST_F(DbfPackTest, PackRemovesMarkedRecordsAndCompactsTheMemo) {
  const size_t memo_before = ReadFileBytes(dir_.File("T.DBT")).size();
  auto t = OpenExclusive();
  EXPECT_EQ(t->Pack(true), 2u);
  EXPECT_EQ(Contents(*t), (std::vector<std::string>{"a   |short", "c   |" + std::string(600, 'C') + "\r\n",
                                                    "e   |" + std::string(600, 'E') + "\r\n"}));
  // The table is closed before the files are measured and listed, so the checks see what is left
  // on disk once it is done with them.
  t.reset();
  EXPECT_LT(ReadFileBytes(dir_.File("T.DBT")).size(), memo_before);
  EXPECT_EQ(ListDirectory(dir_.path()), "T.DBF T.DBT");
  auto again = OpenExclusive();
  EXPECT_EQ(again->record_count(), 3u);
  EXPECT_EQ(Contents(*again)[2].substr(0, 6), "e   |E");
}

TEST_F(DbfPackTest, PackWithoutCompactionKeepsTheMemoFile) {
  const std::string memo_before = ReadFileBytes(dir_.File("T.DBT"));
  auto t = OpenExclusive();
  EXPECT_EQ(t->Pack(false), 2u);
  EXPECT_EQ(t->record_count(), 3u);
  // Compares the bytes and not just the size: without compaction the surviving records must go on
  // pointing at their old memo blocks.
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")), memo_before);
  EXPECT_EQ(Contents(*t)[1].substr(0, 6), "c   |C");
}

TEST_F(DbfPackTest, CompactMemoKeepsEveryRecordAndShrinksTheMemoFile) {
  const size_t memo_before = testing::ReadFileBytes(dir_.File("T.DBT")).size();
  auto t = OpenExclusive();
  std::vector<std::string> before = Contents(*t);
  t->CompactMemo();
  // Contents puts "*" before deleted names, so this also shows that compaction neither drops
  // deleted records nor loses their marks.
  EXPECT_EQ(Contents(*t), before);
  t.reset();
  EXPECT_LT(ReadFileBytes(dir_.File("T.DBT")).size(), memo_before);
  EXPECT_EQ(Contents(*OpenExclusive()), before);
}

TEST_F(DbfPackTest, ZapEmptiesTableAndMemoAndTheTableStaysUsable) {
  auto t = OpenExclusive();
  t->Zap();
  EXPECT_EQ(t->record_count(), 0u);
  std::string rec = t->BlankRecord();
  t->SetField(&rec, 0, Value::Chars("new"));
  t->SetField(&rec, 1, Value::Memo("m"));
  EXPECT_EQ(t->AppendRecord(rec), 1u);
  t.reset();
  // One 512-byte header block and one block for the memo "m". A larger file would mean that old
  // memos survived the zap.
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")).size(), 1024u);
  auto again = OpenExclusive();
  EXPECT_EQ(Contents(*again), std::vector<std::string>{"new |m"});
}

TEST_F(DbfPackTest, PackAndZapNeedExclusiveUse) {
  auto t = DbfTable::Open(dir_.File("T.DBF"), {});
  try {
    t->Pack(false);
    FAIL() << "packed a shared table";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kInUse);
  }
  EXPECT_THROW(t->Zap(), RuntimeFault);
  EXPECT_EQ(t->record_count(), 5u);
}

// Every write, sync and rename of a pack fails in turn, as a full disk would
// make it. Before the swap the old table must stay exactly as it was and stay
// usable; after it the next open must see the packed table. Never anything
// in between.
TEST_F(DbfPackTest, AFailureAtAnyStepLeavesOneWholeTable) {
  const std::string dbf_before = ReadFileBytes(dir_.File("T.DBF"));
  const std::string dbt_before = ReadFileBytes(dir_.File("T.DBT"));
  auto io = std::make_shared<FailingFileIo>();
  // Step n makes the pack's call number n fail, counted from 0. The loop moves on while failures
  // leave the old table in place and ends at the first one that falls after the swap has begun.
  for (int step = 0;; ++step) {
    SCOPED_TRACE("failing call " + std::to_string(step));
    {
      auto t = OpenExclusive(io);
      std::vector<std::string> before = Contents(*t);
      // Armed only after the table is open and has been read, so that the count starts with the
      // pack's own calls.
      io->Reset(step);
      try {
        t->Pack(true);
        EXPECT_FALSE(io->failed());
        // Leads to the failure below the loop: a pack that goes through means that no step ever
        // tested the state after the commit point.
        break;  // no call left to fail: the pack went through
      } catch (const RuntimeFault& f) {
        EXPECT_EQ(f.kind(), FaultKind::kOther) << f.description();
      }
      // Disarmed first, so that the checks and the closing of the table run on working file calls.
      io->Reset(-1);
      if (!HasInterruptedReplacement(dir_.File("T.DBF"))) {
        EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), dbf_before);
        EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")), dbt_before);
        EXPECT_EQ(ListDirectory(dir_.path()), "T.DBF T.DBT");
        // Read through the table object whose pack has just failed, which shows that it is still
        // usable and not only that its files are intact.
        EXPECT_EQ(Contents(*t), before);
        continue;
      }
    }
    // The swap had begun: the next open completes it.
    auto t = OpenExclusive();
    // The failed table was closed at the end of the inner block, and this one is opened without
    // the failing layer. Three records show that the replacement was carried forward and not
    // rolled back.
    EXPECT_EQ(t->record_count(), 3u);
    EXPECT_EQ(Contents(*t)[0], "a   |short");
    EXPECT_EQ(ListDirectory(dir_.path()), "T.DBF T.DBT");
    return;
  }
  ADD_FAILURE() << "no failing call fell after the commit point";
}

TEST_F(DbfPackTest, AFailedZapLosesNothing) {
  const std::string dbf_before = ReadFileBytes(dir_.File("T.DBF"));
  auto io = std::make_shared<FailingFileIo>();
  // Fails each of the first three file calls of a zap in turn. Every one must surface as a fault,
  // with the record count and the table's bytes unchanged.
  for (int step = 0; step < 3; ++step) {
    auto t = OpenExclusive(io);
    io->Reset(step);
    EXPECT_THROW(t->Zap(), RuntimeFault);
    io->Reset(-1);
    EXPECT_EQ(t->record_count(), 5u);
    EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), dbf_before);
  }
}

TEST_F(DbfPackTest, AnUnreadableCommitNoteIsNotActedOn) {
  // The note names a path outside the table's directory, so opening must refuse it as bad data
  // instead of carrying out a replacement.
  testing::WriteFileBytes(CommitNotePath(dir_.File("T.DBF")), "HALDOR-REPLACE 1\n../../etc/passwd\n");
  try {
    OpenExclusive();
    FAIL() << "opened with a bad note";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kData);
  }
  // The refused note stays where it is, next to both table files, and is not cleared away by the
  // failed open.
  EXPECT_EQ(ListDirectory(dir_.path()), "T.DBF T.DBF.commit T.DBT");
}

}  // namespace
}  // namespace hal
