// The change stamp: every change our writers make moves it on, another open
// sees it with one read, and it survives what rewrites the table.
#include "runtime/storage/dbf/change_stamp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/counting_file_io.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ParseFieldList;
using testing::TempDir;

// Gives each test an empty table with a memo field in a directory of its own. Several opens of the
// same path stand for several users.
class ChangeStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path() + "/T.DBF";
    DbfTable::Create(path_, ParseFieldList("NAME,C,10:NOTES,M"), {});
  }
  std::unique_ptr<DbfTable> Open(bool exclusive) {
    DbfTable::Options o;
    o.exclusive = exclusive;
    return DbfTable::Open(path_, o);
  }
  std::string Record(const DbfTable& t, const std::string& name) {
    std::string r = t.BlankRecord();
    // Position 0 of a record holds the deletion mark, so the first field starts at 1. Replacing as
    // many characters as the name has keeps the record's length, provided the name fits the ten of
    // the field.
    r.replace(1, name.size(), name);
    return r;
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(ChangeStampTest, EveryKindOfChangeMovesTheStampOnByOne) {
  struct Case {
    const char* what;
    bool exclusive;
    std::function<void(DbfTable&)> change;
  };
  // One call is one change however much it writes: the batch adds two records and the memo case
  // writes a text and a record, yet each moves the stamp by one. In shared use a record is locked
  // before it is written; the exclusive cases need no lock.
  const Case cases[] = {
      {"append", false, [&](DbfTable& t) { t.AppendRecord(Record(t, "B")); }},
      {"batch append", false, [&](DbfTable& t) { t.AppendRecords(Record(t, "B") + Record(t, "C")); }},
      {"record write", false,
       [&](DbfTable& t) {
         ASSERT_TRUE(t.LockRecord(1));
         t.WriteRecord(1, Record(t, "Z"));
       }},
      {"deletion mark", false,
       [&](DbfTable& t) {
         std::string r;
         t.ReadRecord(1, &r);
         DbfTable::SetDeleted(&r, true);
         ASSERT_TRUE(t.LockRecord(1));
         t.WriteRecord(1, r);
       }},
      {"memo and record", false,
       [&](DbfTable& t) {
         std::string r;
         t.ReadRecord(1, &r);
         ASSERT_TRUE(t.SetField(&r, 1, Value::Memo("text")));
         ASSERT_TRUE(t.LockRecord(1));
         t.WriteRecord(1, r);
       }},
      {"exclusive write", true, [&](DbfTable& t) { t.WriteRecord(1, Record(t, "Z")); }},
      {"exclusive append", true, [&](DbfTable& t) { t.AppendRecord(Record(t, "B")); }},
      {"pack", true, [&](DbfTable& t) { t.Pack(false); }},
      {"zap", true, [&](DbfTable& t) { t.Zap(); }},
      {"memo compaction", true, [&](DbfTable& t) { t.CompactMemo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Creating over the table of the previous case carries its stamp on, so each case compares
    // with the stamp read before the change and not with a fixed number.
    DbfTable::Create(path_, ParseFieldList("NAME,C,10:NOTES,M"), {});
    {
      // The inner scope closes this open before the next one, which may ask for exclusive use.
      auto t = Open(false);
      t->AppendRecord(Record(*t, "A"));
    }
    auto t = Open(c.exclusive);
    const uint64_t before = t->change_stamp();
    c.change(*t);
    EXPECT_EQ(t->change_stamp(), before + 1);
    // change_stamp gives what this open remembers and ReadStamp what the file holds; both must
    // have moved. Closing and opening again then shows that the stamp is kept.
    EXPECT_EQ(t->ReadStamp().change_stamp, before + 1);
    EXPECT_EQ(t->ReadStamp().record_count, t->record_count());
    t.reset();
    EXPECT_EQ(Open(false)->change_stamp(), before + 1) << "kept on disk";
  }
}

TEST_F(ChangeStampTest, TwoUsersChangesNeverShareAStamp) {
  auto a = Open(false);
  auto b = Open(false);
  a->AppendRecord(Record(*a, "A"));
  a->UnlockAll();
  // b opened the table while it was empty and has to learn of record 1 before working on it.
  b->Refresh();
  ASSERT_TRUE(b->LockRecord(1));
  b->WriteRecord(1, Record(*b, "B"));  // b's cached stamp is behind a's append
  b->UnlockAll();
  ASSERT_TRUE(a->LockRecord(1));
  // a has not refreshed since b's write took the stamp to 2. Counting on from its own append,
  // stamp 1, would give 2 a second time; the expected 3 shows that it goes on from the stamp in
  // the file.
  a->WriteRecord(1, Record(*a, "C"));
  EXPECT_EQ(a->ReadStamp().change_stamp, 3u);
  EXPECT_EQ(b->ReadStamp().change_stamp, 3u);
  b->Refresh();
  EXPECT_EQ(b->change_stamp(), 3u);
}

TEST_F(ChangeStampTest, ReadStampIsOneReadAndSeesAnotherUsersChange) {
  auto io = std::make_shared<testing::CountingFileIo>();
  DbfTable::Options o;
  o.io = io;
  auto reader = DbfTable::Open(path_, o);
  auto writer = Open(false);
  const TableStamp seen = reader->ReadStamp();
  writer->AppendRecord(Record(*writer, "A"));
  // The count is reset after the open and the first stamp, so only the read that follows is
  // counted.
  io->reads = 0;
  const TableStamp now = reader->ReadStamp();
  EXPECT_EQ(io->reads, 1);
  EXPECT_NE(now, seen);
  EXPECT_EQ(now.record_count, 1u);
  io->reads = 0;
  reader->Refresh();
  reader->Refresh();  // nothing new: the count and stamp read is all it does
  EXPECT_EQ(io->reads, 2);
  EXPECT_EQ(reader->record_count(), 1u);
}

TEST_F(ChangeStampTest, ATableCreatedInThePlaceOfAnotherCarriesItsStampOn) {
  {
    auto t = Open(false);
    t->AppendRecord(Record(*t, "A"));
    t->AppendRecord(Record(*t, "B"));
  }
  DbfTable::Create(path_, ParseFieldList("NAME,C,10:NOTES,M"), {});
  // The two appends took the stamp to 2 and the new table goes on with 3. Starting again from the
  // beginning could bring back a stamp another user had already seen, and the replaced table would
  // look unchanged.
  EXPECT_EQ(Open(false)->change_stamp(), 3u);
}

TEST(TableStampDecode, ReadsTheCountAndTheStampLittleEndian) {
  std::string prefix(TableStamp::kPrefixBytes, '\0');
  // The low byte comes first, so 02 01 reads as 0x0102, which is 258 records. The eight bytes of
  // the stamp below all differ, so any two of them changing places would show.
  prefix[4] = 0x02;
  prefix[5] = 0x01;
  char stamp[TableStamp::kStampSize];
  TableStamp::EncodeStamp(0x0102030405060708ull, stamp);
  prefix.replace(TableStamp::kStampOffset, sizeof stamp, stamp, sizeof stamp);
  std::optional<TableStamp> s = TableStamp::Decode(prefix);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->record_count, 0x0102u);
  EXPECT_EQ(s->change_stamp, 0x0102030405060708ull);
  // With only 23 bytes the prefix is too short, and Decode gives no value instead of a partial
  // one.
  EXPECT_FALSE(TableStamp::Decode(prefix.substr(0, 23)));
}

}  // namespace
}  // namespace hal
