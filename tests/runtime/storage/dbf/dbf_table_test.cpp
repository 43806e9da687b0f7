/*
 * Runs DbfTable against real files in a temporary directory and checks the values read back, the
 * raw bytes on disk, or the kind and text of the fault thrown. A test either creates its table or
 * writes a byte image by hand, then opens it by path. Records travel as strings, one deletion byte
 * followed by the fields at fixed widths. SetField changes such a string, and the record reaches
 * the table only through an append or WriteRecord. Where a test closes a table and opens it again,
 * the second open proves that the state came from disk and not from memory.
 */
#include "runtime/storage/dbf/dbf_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ContactFields;
using testing::DbfBytes;
using testing::ParseFieldList;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class DbfTableTest : public ::testing::Test {
 protected:
  // Options carry a pointer to the fixture's clock, so a table made with them must not outlive the
  // fixture. The tests keep their tables in locals for that reason, and the date stamped into a
  // header is known in advance.
  DbfTable::Options Opts(bool exclusive = false) {
    DbfTable::Options o;
    o.exclusive = exclusive;
    o.clock = &clock_;
    return o;
  }
  // Fault kind and text of what `fn` throws.
  template <typename Fn>
  static std::pair<FaultKind, std::string> Thrown(Fn fn) {
    // Only RuntimeFault is turned into a result; another exception type passes through and fails
    // the test. When nothing is thrown, the kOther pair matches none of the kinds the tests
    // expect, so a missing fault shows up as a failed comparison.
    try {
      fn();
    } catch (const RuntimeFault& f) {
      return {f.kind(), f.description()};
    }
    return {FaultKind::kOther, "<nothing thrown>"};
  }

  TempDir dir_;
  FixedClock clock_{DayNumber(2026, 12, 22), 0};
};

TEST_F(DbfTableTest, ContactTableLayoutIsCreatedAndReopensUnderAnyCase) {
  DbfTable::Create(dir_.File("NAME.DBF"), ContactFields(), Opts());
  // The field list has a memo field, so creating the table also creates the .DBT beside it.
  EXPECT_EQ(testing::ListDirectory(dir_.path()), "NAME.DBF NAME.DBT");
  std::string bytes = ReadFileBytes(dir_.File("NAME.DBF"));
  // 0x83 is the dBase III version byte for a table with a memo file; without one it is 0x03.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x83);
  EXPECT_EQ(bytes.back(), '\x1A');

  // The file on disk is NAME.DBF, so opening it in lower case must find it on a case-sensitive
  // file system too. The label checked at the end still reads NAME.DBF.
  auto t = DbfTable::Open(dir_.File("name.dbf"), Opts());
  ASSERT_EQ(t->field_count(), 28);
  const int widths[] = {7, 3, 3,  3, 3,  15, 1,  15, 15, 40, 30, 30, 30, 20,
                        2, 6, 14, 5, 14, 30, 30, 20, 2,  6,  14, 14, 10, 8};
  // Starts at 1 for the deletion byte that precedes the fields. The widths add up to 390, so the
  // record length must be 391.
  int total = 1;
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(t->fields()[i].width, widths[i]) << t->fields()[i].name;
    total += widths[i];
  }
  EXPECT_EQ(t->fields()[26].name, "COMMENTS");
  EXPECT_EQ(t->fields()[26].type, 'M');
  EXPECT_EQ(t->fields()[27].name, "DATE");
  EXPECT_EQ(t->fields()[27].type, 'D');
  EXPECT_EQ(t->record_length(), total);
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_TRUE(t->has_memo());
  // Field indexes start at 0 and names match in any case; an unknown name gives -1 and no fault.
  EXPECT_EQ(t->FieldIndex("bphone"), 16);
  EXPECT_EQ(t->FieldIndex("NOPE"), -1);
  EXPECT_EQ(t->last_update().year, 2026);
  EXPECT_EQ(t->label(), "NAME.DBF");
}

TEST_F(DbfTableTest, FieldsRoundTripThroughTheFiles) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,10:AMT,N,8,2:WHEN,D:OK,L:NOTES,M"), Opts());
  const std::string memo = "first line\r\nsecond line\r\n";
  {
    // The inner block closes the table before the second open, so the checks below read what
    // reached the two files.
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    std::string rec = t->BlankRecord();
    ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars("Smith")));
    // One decimal more than AMT keeps: the half rounds away from zero, so -12.345 is stored as
    // -12.35.
    ASSERT_TRUE(t->SetField(&rec, 1, Value::Number(-12.345)));
    ASSERT_TRUE(t->SetField(&rec, 2, Value::Date(DayNumber(1999, 7, 4))));
    ASSERT_TRUE(t->SetField(&rec, 3, Value::Logical(true)));
    ASSERT_TRUE(t->SetField(&rec, 4, Value::Memo(memo)));
    EXPECT_EQ(t->AppendRecord(rec), 1u);
    // A blank record gives each field type an empty value to decode: spaces for text, 0 for a
    // number, the blank date, false, and an empty memo.
    EXPECT_EQ(t->AppendRecord(t->BlankRecord()), 2u);
  }
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  ASSERT_EQ(t->record_count(), 2u);
  std::string rec;
  t->ReadRecord(1, &rec);
  // Text comes back at the full field width, so "Smith" carries five trailing spaces.
  EXPECT_EQ(t->GetField(rec, 0), Value::Chars("Smith     "));
  Value amt = t->GetField(rec, 1);
  EXPECT_DOUBLE_EQ(amt.number(), -12.35);
  // Width and decimals come from the field definition, not from the digits stored.
  EXPECT_EQ(amt.width(), 8);
  EXPECT_EQ(amt.decimals(), 2);
  EXPECT_EQ(t->GetField(rec, 2), Value::Date(DayNumber(1999, 7, 4)));
  EXPECT_EQ(t->GetField(rec, 3), Value::Logical(true));
  EXPECT_EQ(t->GetField(rec, 4), Value::Memo(memo));
  t->ReadRecord(2, &rec);
  EXPECT_EQ(t->GetField(rec, 0), Value::Chars("          "));
  EXPECT_EQ(t->GetField(rec, 1).number(), 0);
  EXPECT_EQ(t->GetField(rec, 2), Value::BlankDate());
  EXPECT_EQ(t->GetField(rec, 3), Value::Logical(false));
  EXPECT_EQ(t->GetField(rec, 4), Value::Memo(""));
}

TEST_F(DbfTableTest, WritesKeepTheFileLayoutOthersRead) {
  // The clock moves before the table is created, so each header write in this test carries the new
  // date.
  clock_.Set(DayNumber(2027, 3, 9), 0);
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,4"), Opts());
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  std::string rec = t->BlankRecord();
  t->SetField(&rec, 0, Value::Chars("ab"));
  t->AppendRecord(rec);
  t->AppendRecord(rec);
  DbfTable::SetDeleted(&rec, true);
  t->WriteRecord(1, rec);
  // The table is still open here, so the writes must already be visible to another reader of the
  // file.
  std::string bytes = ReadFileBytes(dir_.File("T.DBF"));
  // A 32-byte header, one 32-byte field descriptor and the one-byte end mark: data starts at
  // offset 65. With two records of 5 bytes and the closing 0x1A, the file is 76 bytes long.
  const size_t hl = 32 + 32 + 1;
  ASSERT_EQ(bytes.size(), hl + 2 * 5 + 1);
  // Record 1 was rewritten in place with '*' as its deletion byte; record 2 must be untouched.
  EXPECT_EQ(bytes.substr(hl), std::string("*ab  ") + " ab  " + "\x1A");
  EXPECT_EQ(bytes[4], 2);                                      // record count
  // The year is stored as an offset from 1900: 2027 gives 127, which is 0x7F.
  EXPECT_EQ(bytes.substr(1, 3), std::string("\x7F\x03\x09"));  // 2027-03-09
  t->ReadRecord(1, &rec);
  EXPECT_TRUE(DbfTable::IsDeleted(rec));
}

TEST_F(DbfTableTest, RefusedValuesLeaveTheRecordAlone) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("AMT,N,5,1:NOTES,M"), Opts());
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  std::string rec = t->BlankRecord();
  ASSERT_TRUE(t->SetField(&rec, 0, Value::Number(12.5)));
  const std::string before = rec;
  // With one decimal, 12345 needs the seven characters "12345.0", and the field has five.
  EXPECT_FALSE(t->SetField(&rec, 0, Value::Number(12345)));
  EXPECT_FALSE(t->SetField(&rec, 0, Value::Chars("12")));
  // 0x1A marks the end of a memo text, so a text holding it could not be read back whole. The
  // literal is split because "\x1Ab" would be read as one longer hex escape.
  EXPECT_FALSE(t->SetField(&rec, 1,
                           Value::Chars(std::string("a\x1A"
                                                    "b"))));
  // A field index out of range is refused with false, whereas the record number out of range below
  // throws.
  EXPECT_FALSE(t->SetField(&rec, 7, Value::Number(1)));
  EXPECT_EQ(rec, before);
  EXPECT_EQ(Thrown([&] { t->ReadRecord(1, &rec); }).first, FaultKind::kBadArgument);
}

TEST_F(DbfTableTest, AnUncountedRecordLeftByACrashIsReusedByTheNextAppend) {
  auto fields = ParseFieldList("NAME,C,4");
  // Record 2 was written but the process died before the count said so.
  std::string bytes = DbfBytes(fields, {" one"});
  // Takes off the end mark and puts a second record before a new one, while the header still
  // counts one record.
  bytes.pop_back();
  bytes += " two\x1A";
  WriteFileBytes(dir_.File("T.DBF"), bytes);
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  EXPECT_EQ(t->record_count(), 1u);
  // Extra bytes after the counted records are not damage; the table stays writable and the count
  // decides.
  EXPECT_TRUE(t->damage().empty());
  std::string rec = t->BlankRecord();
  t->SetField(&rec, 0, Value::Chars("new"));
  // The new record lands at offset 70, over " two", instead of after it.
  EXPECT_EQ(t->AppendRecord(rec), 2u);
  t->ReadRecord(2, &rec);
  EXPECT_EQ(t->GetField(rec, 0), Value::Chars("new "));
}

TEST_F(DbfTableTest, BatchedAppendsAndReadsCoverWholeRanges) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,2"), Opts());
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  // A batch is whole records end to end: nine bytes at three bytes each make three records. The
  // result is the number of the first one, so the next batch starts at 4.
  EXPECT_EQ(t->AppendRecords(" aa bb cc"), 1u);
  EXPECT_EQ(t->AppendRecords(" dd"), 4u);
  EXPECT_EQ(t->record_count(), 4u);
  std::string out;
  t->ReadRecords(2, 3, &out);
  EXPECT_EQ(out, " bb cc dd");
  // Arguments are the first record and a count, so this asks for records 3 to 5 of 4. Record
  // numbers start at 1, which rules out 0 below.
  EXPECT_EQ(Thrown([&] { t->ReadRecords(3, 3, &out); }).first, FaultKind::kBadArgument);
  EXPECT_EQ(Thrown([&] { t->ReadRecords(0, 1, &out); }).first, FaultKind::kBadArgument);
  // Five bytes are not a multiple of the record length 3. The whole batch is refused, as the byte
  // check at the end shows.
  EXPECT_EQ(Thrown([&] { t->AppendRecords(" aa b"); }).first, FaultKind::kBadArgument);
  EXPECT_EQ(Thrown([&] { t->AppendRecords(""); }).first, FaultKind::kBadArgument);
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")).substr(65), " aa bb cc dd\x1A");
}

// Each case damages a sound table; opening must fail with a clear message and
// the file must stay byte for byte as it was.
TEST_F(DbfTableTest, DamagedHeadersAreRefusedAndNeverWritten) {
  // Offsets used by the cases: NAME's descriptor is at 32, AMT's at 64, the end mark at 96 and the
  // first record at 97. Within a descriptor the type is at +11, the width at +16 and the decimals
  // at +17. In the header, bytes 8 and 9 hold the header length and byte 10 the low half of the
  // record length, both low byte first, so 0 and 0x10 claim a header of 4096 bytes.
  auto fields = ParseFieldList("NAME,C,4:AMT,N,5,1");
  const std::string sound = DbfBytes(fields, {" abcd  1.5", "*efgh 22.0"});
  // clang-format off
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* message;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, "T.DBF is damaged: the header is cut short"},
      {"cut in the prefix", [](std::string& b) { b.resize(20); }, "the header is cut short"},
      {"cut in the fields", [](std::string& b) { b.resize(50); }, "the header is cut short"},
      {"foreign version", [](std::string& b) { b[0] = 0x30; }, "T.DBF is not a dBase III table"},
      {"a later version byte with memo", [](std::string& b) { b[0] = static_cast<char>(0x8B); }, "is not a dBase III table"},
      {"header length too small", [](std::string& b) { b[8] = 40; }, "header length 40 is impossible"},
      {"header length past the end", [](std::string& b) { b[8] = 0; b[9] = 0x10; }, "the header is cut short"},
      {"no end mark", [](std::string& b) { b[96] = 'X'; }, "no end mark"},
      {"record length too short", [](std::string& b) { b[10] = 5; }, "is shorter than its fields"},
      {"empty field name", [](std::string& b) { b[32] = '\0'; }, "field 1 has no name"},
      {"duplicate field name", [](std::string& b) { b.replace(64, 3, "NAM"); b[67] = 'E'; }, "NAME appears twice"},
      {"unknown type", [](std::string& b) { b[32 + 11] = 'Q'; }, "type 'Q'"},
      {"decimals beyond width", [](std::string& b) { b[64 + 17] = 5; }, "more decimals than its width"},
      {"date of width 4", [](std::string& b) { b[32 + 11] = 'D'; }, "date of width 4"},
      {"zero-width text", [](std::string& b) { b[32 + 16] = 0; }, "width 0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy, so faults do not add up and the message belongs to one
    // change.
    std::string bytes = sound;
    c.damage(bytes);
    WriteFileBytes(dir_.File("T.DBF"), bytes);
    auto [kind, text] = Thrown([&] { DbfTable::Open(dir_.File("T.DBF"), Opts(true)); });
    EXPECT_EQ(kind, FaultKind::kData);
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), bytes);
  }
}

TEST_F(DbfTableTest, ACountBeyondTheFileOpensForReadingOnly) {
  auto fields = ParseFieldList("NAME,C,4");
  std::string bytes = DbfBytes(fields, {" abcd", " efgh", " ij"});  // the third record is cut short
  // The header now claims five records, while only two whole ones fit in the data.
  bytes[4] = 5;
  WriteFileBytes(dir_.File("T.DBF"), bytes);
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts(true));
  EXPECT_EQ(t->record_count(), 2u);
  // Read-only comes from the damage, since the table was opened for exclusive use.
  EXPECT_TRUE(t->read_only());
  EXPECT_NE(t->damage().find("counts 5 records but the file holds 2"), std::string::npos) << t->damage();
  std::string rec;
  t->ReadRecord(2, &rec);
  EXPECT_EQ(t->GetField(rec, 0), Value::Chars("efgh"));
  // Each way of changing the table must fail with the same kind, including Pack and Zap, which
  // would rewrite the file.
  EXPECT_EQ(Thrown([&] { t->WriteRecord(1, rec); }).first, FaultKind::kData);
  EXPECT_EQ(Thrown([&] { t->AppendRecord(rec); }).first, FaultKind::kData);
  EXPECT_EQ(Thrown([&] { t->Pack(false); }).first, FaultKind::kData);
  EXPECT_EQ(Thrown([&] { t->Zap(); }).first, FaultKind::kData);
  // Closing must not write either, for example by correcting the count, so the bytes are compared
  // only afterwards.
  t.reset();
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), bytes);
}

TEST_F(DbfTableTest, MemoFaultsAreReportedNotCrashed) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NOTES,M"), Opts());
  {
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    std::string rec = t->BlankRecord();
    // Copied straight into the ten pointer bytes after the deletion byte, because SetField would
    // store a valid pointer. AppendRecord accepts the bytes without checking them.
    std::memcpy(&rec[1], "       999", 10);  // past the end of the memo file
    t->AppendRecord(rec);
    std::memcpy(&rec[1], "     12abc", 10);  // not a number
    t->AppendRecord(rec);
  }
  const std::string before = ReadFileBytes(dir_.File("T.DBT"));
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  // The record still reads, its memo as empty and named damaged; a new text
  // for that memo is refused.
  struct Case {
    uint32_t recno;
    const char* damage;
  } cases[] = {
      {1, "memo block 999 is past the end of T.DBT"},
      {2, "the memo pointer of NOTES is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recno);
    std::string rec;
    t->ReadRecord(c.recno, &rec);
    // The empty text alone looks like a record without a memo; MemoDamage tells the two apart.
    EXPECT_EQ(t->GetField(rec, 0).text(), "");
    EXPECT_EQ(t->MemoDamage(rec, 0), c.damage);
    // This throws, unlike a value that does not fit, for which SetField returns false.
    auto [kind, text] = Thrown([&] { t->SetField(&rec, 0, Value::Memo("new text")); });
    EXPECT_EQ(kind, FaultKind::kData);
    EXPECT_EQ(text, std::string("T.DBF: ") + c.damage + "; the memo cannot be changed until it is repaired");
  }
  // No refused text may have been added to the memo file.
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")), before);

  ::unlink(dir_.File("T.DBT").c_str());
  // A table with a memo field does not open without its memo file, and the message names that
  // file, not the table.
  auto [k2, t2] = Thrown([&] { DbfTable::Open(dir_.File("T.DBF"), Opts()); });
  EXPECT_EQ(k2, FaultKind::kOpenFailed);
  EXPECT_EQ(t2, "T.DBT does not exist");
  EXPECT_EQ(Thrown([&] { DbfTable::Open(dir_.File("NONE.DBF"), Opts()); }).second, "NONE.DBF does not exist");
}

TEST_F(DbfTableTest, CreateRefusesBadFieldLists) {
  // In order: no fields, a name starting with a digit, a name repeated in another case, text
  // widths 0 and 255, four decimals in five columns with no room for a digit before the point, a
  // number wider than 19, an unknown type, and an eleven-character name where ten is the limit.
  const char* lists[] = {"",         "1BAD,C,3", "NAME,C,3:name,C,4", "NAME,C,0", "NAME,C,255", "AMT,N,5,4",
                         "AMT,N,20", "X,Q,3",    "ELEVENCHARS,C,3"};
  for (const char* l : lists) {
    SCOPED_TRACE(l);
    std::vector<DbfField> fields = *l ? ParseFieldList(l) : std::vector<DbfField>{};
    EXPECT_EQ(Thrown([&] { DbfTable::Create(dir_.File("T.DBF"), fields, Opts()); }).first, FaultKind::kBadArgument);
    // A refused list must leave no partial table behind.
    EXPECT_FALSE(testing::FileExists(dir_.File("T.DBF")));
  }
}

// Locks are per open, so two opens within one process exclude each other just
// as two processes do.
TEST_F(DbfTableTest, OpensInOneProcessExcludeEachOther) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,4"), Opts());
  {
    auto a = DbfTable::Open(dir_.File("T.DBF"), Opts());
    auto b = DbfTable::Open(dir_.File("T.DBF"), Opts());
    auto [kind, text] = Thrown([&] { DbfTable::Open(dir_.File("T.DBF"), Opts(true)); });
    EXPECT_EQ(kind, FaultKind::kInUse);
    EXPECT_EQ(text, "T.DBF is in use");
    ASSERT_EQ(a->AppendBlank(), 1u);  // stays locked for a
    // A table keeps its own record count until Refresh, so b does not yet see the record a has
    // added.
    EXPECT_EQ(b->record_count(), 0u);
    EXPECT_TRUE(b->Refresh());
    EXPECT_EQ(b->record_count(), 1u);
    EXPECT_FALSE(b->LockRecord(1));
    // A table lock needs every record free, so a's lock on record 1 blocks it.
    EXPECT_FALSE(b->LockTable());
    a->UnlockAll();
    EXPECT_TRUE(b->LockRecord(1));
    EXPECT_FALSE(a->LockRecord(1));
    EXPECT_FALSE(a->LockRecord(2));  // no such record
    // b has to let go first, or a could not take the table lock on the next line.
    b->UnlockRecord(1);
    EXPECT_TRUE(a->LockTable());
    EXPECT_FALSE(b->LockRecord(1));
  }
  // Both shared opens ended with the block above; while either was alive this exclusive open would
  // fail.
  auto x = DbfTable::Open(dir_.File("T.DBF"), Opts(true));
  EXPECT_EQ(Thrown([&] { DbfTable::Open(dir_.File("T.DBF"), Opts()); }).first, FaultKind::kInUse);
  // Creating over a table in use is refused too, so the open table keeps its file.
  EXPECT_EQ(Thrown([&] { DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("A,C,1"), Opts()); }).first,
            FaultKind::kInUse);
}

}  // namespace
}  // namespace hal
