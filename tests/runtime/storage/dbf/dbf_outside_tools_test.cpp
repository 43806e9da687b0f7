// Round trips with independent readers and writers of the file format (the
// Python dbf and dbfread modules): our tables must read field for field in
// them, and theirs in ours.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/date.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ParseFieldList;
using testing::RunPython;
using testing::TempDir;

// Each test gets a directory of its own, and the Python scripts run in it, which is why they can
// name the tables without a path. Skipping in SetUp keeps the test body from running when the
// modules are absent.
class OutsideToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::PythonHasModules("dbf dbfread")) GTEST_SKIP() << "/usr/bin/python3 lacks the dbf and dbfread modules";
  }
  TempDir dir_;
};

TEST_F(OutsideToolsTest, OurTablesReadFieldForFieldInTheirs) {
  DbfTable::Create(dir_.File("OURS.DBF"), ParseFieldList("NAME,C,10:AMT,N,8,2:CNT,N,4:WHEN,D:OK,L:NOTES,M"), {});
  {
    // The table lives only in this block, so it is closed before Python opens the file.
    auto t = DbfTable::Open(dir_.File("OURS.DBF"), {});
    struct Row {
      const char* name;
      double amt, cnt;
      int32_t when;
      bool ok;
      std::string notes;
      bool deleted;
    } rows[] = {
        {"Smith", -12.5, 42, DayNumber(1999, 7, 4), true, "line one\r\nline two", false},
        {"", 0, 0, 0, false, "", true},
        {"Ortega", 123.45, -7, DayNumber(2026, 12, 22), false, std::string(1500, 'x') + "\r\nend", false},
    };
    for (const Row& r : rows) {
      std::string rec = t->BlankRecord();
      ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars(r.name)));
      ASSERT_TRUE(t->SetField(&rec, 1, Value::Number(r.amt)));
      ASSERT_TRUE(t->SetField(&rec, 2, Value::Number(r.cnt)));
      ASSERT_TRUE(t->SetField(&rec, 3, Value::Date(r.when)));
      ASSERT_TRUE(t->SetField(&rec, 4, Value::Logical(r.ok)));
      ASSERT_TRUE(t->SetField(&rec, 5, Value::Memo(r.notes)));
      // The mark is set in the record buffer before the append, so the record goes into the table
      // already deleted.
      DbfTable::SetDeleted(&rec, r.deleted);
      t->AppendRecord(rec);
    }
  }
  // Both modules read the same file. Notes of 40 characters or more are printed as their length
  // and last five characters, which keeps the output short but still shows a lost or added byte:
  // 1500 x's, CR LF and "end" come out as 1505. Iterating with dbfread passes over deleted
  // records, while dbf counts all three, so t[2] is Ortega's.
  const char* script = R"PY(
import dbfread, dbf
def show(name, amt, cnt, when, ok, notes):
    notes = notes or ''
    notes = notes if len(notes) < 40 else '%d:%s' % (len(notes), notes[-5:])
    print('%s|%s|%s|%s|%s|%r' % (name.rstrip(), amt, cnt, when, ok, notes))
t = dbfread.DBF('OURS.DBF', encoding='cp437', char_decode_errors='strict')
for r in t:
    show(r['NAME'], r['AMT'], r['CNT'], r['WHEN'], r['OK'], r['NOTES'])
print('deleted', len(list(t.deleted)))
t = dbf.Table('OURS.DBF')
t.open(dbf.READ_ONLY)
print('dbf', len(t), [dbf.is_deleted(r) for r in t])
r = t[2]
show(r.name, r.amt, r.cnt, r.when, r.ok, r.notes)
)PY";
  std::string out;
  ASSERT_EQ(RunPython(dir_.path(), script, &out), 0) << out;
  // The notes are printed with %r, so CR and LF appear as backslash escapes and need doubled
  // backslashes here.
  EXPECT_EQ(out,
            "Smith|-12.5|42|1999-07-04|True|'line one\\r\\nline two'\n"
            "Ortega|123.45|-7|2026-12-22|False|'1505:\\r\\nend'\n"
            "deleted 1\n"
            "dbf 3 [False, True, False]\n"
            "Ortega|123.45|-7|2026-12-22|False|'1505:\\r\\nend'\n");
}

// The code-page mark of our tables tells their readers how our text is
// written, so accented names come out right without being told.
TEST_F(OutsideToolsTest, AccentedNamesReadWithoutNamingTheCodePage) {
  DbfTable::Create(dir_.File("OURS.DBF"), ParseFieldList("NAME,C,12"), {});
  {
    auto t = DbfTable::Open(dir_.File("OURS.DBF"), {});
    std::string rec = t->BlankRecord();
    // In code page 437 byte 82 is e-acute and byte 81 is u-umlaut, which are U+00E9 and U+00FC in
    // the expected output.
    ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars("Jos\x82 M\x81ller")));  // code page 437
    t->AppendRecord(rec);
  }
  // Neither reader is given an encoding, so both depend on the mark in the header. Escaping the
  // names to ASCII keeps the result independent of the console's encoding.
  const char* script = R"PY(
import dbfread, dbf
print(list(dbfread.DBF('OURS.DBF'))[0]['NAME'].encode('unicode_escape').decode())
t = dbf.Table('OURS.DBF')
t.open(dbf.READ_ONLY)
print(t[0].name.rstrip().encode('unicode_escape').decode())
)PY";
  std::string out;
  ASSERT_EQ(RunPython(dir_.path(), script, &out), 0) << out;
  EXPECT_EQ(out, "Jos\\xe9 M\\xfcller\nJos\\xe9 M\\xfcller\n");
}

TEST_F(OutsideToolsTest, TheirTablesReadFieldForFieldInOurs) {
  // The three rows cover ordinary values, empty ones and a memo of 2000 characters. Python counts
  // records from 0, so deleting t[1] marks the record we read as number 2.
  const char* script = R"PY(
import dbf, datetime
t = dbf.Table('THEIRS.DBF', 'name C(12); amt N(9,3); d D; ok L; notes M', dbf_type='db3', codepage='cp437')
t.open(dbf.READ_WRITE)
t.append(('Müller', 3.125, datetime.date(2001, 2, 3), True, 'memo\r\nwith two lines'))
t.append(('blank', None, None, None, None))
t.append(('big', -999.5, datetime.date(1980, 12, 31), False, 'y' * 2000))
dbf.delete(t[1])
t.close()
)PY";
  std::string out;
  ASSERT_EQ(RunPython(dir_.path(), script, &out), 0) << out;
  // The name is in lower case on purpose of the check: it must find the file that the script
  // created as THEIRS.DBF.
  auto t = DbfTable::Open(dir_.File("theirs.dbf"), {});
  ASSERT_EQ(t->record_count(), 3u);
  std::string rec;
  t->ReadRecord(1, &rec);
  EXPECT_FALSE(DbfTable::IsDeleted(rec));
  // Character fields come back with their padding: six characters of name and six blanks fill the
  // width of 12.
  EXPECT_EQ(t->GetField(rec, 0).text(), "M\x81ller      ");  // code page 437
  EXPECT_DOUBLE_EQ(t->GetField(rec, 1).number(), 3.125);
  EXPECT_EQ(t->GetField(rec, 1).decimals(), 3);
  EXPECT_EQ(t->GetField(rec, 2), Value::Date(DayNumber(2001, 2, 3)));
  EXPECT_EQ(t->GetField(rec, 3), Value::Logical(true));
  EXPECT_EQ(t->GetField(rec, 4), Value::Memo("memo\r\nwith two lines"));
  t->ReadRecord(2, &rec);
  EXPECT_TRUE(DbfTable::IsDeleted(rec));
  // Values the script left as None read as the blank value of each type, not as an error: zero,
  // the blank date, false and an empty memo.
  EXPECT_EQ(t->GetField(rec, 1).number(), 0);
  EXPECT_EQ(t->GetField(rec, 2), Value::BlankDate());
  EXPECT_EQ(t->GetField(rec, 3), Value::Logical(false));
  EXPECT_EQ(t->GetField(rec, 4), Value::Memo(""));
  t->ReadRecord(3, &rec);
  EXPECT_DOUBLE_EQ(t->GetField(rec, 1).number(), -999.5);
  EXPECT_EQ(t->GetField(rec, 4), Value::Memo(std::string(2000, 'y')));

  // We add to their table; they read our additions.
  t->ReadRecord(1, &rec);
  ASSERT_TRUE(t->SetField(&rec, 4, Value::Memo("changed by us")));
  // The table is open for shared use here, so the record is locked before it is overwritten.
  ASSERT_TRUE(t->LockRecord(1));
  t->WriteRecord(1, rec);
  // The same buffer is appended as record 4, so the new memo text must be found from two records.
  t->AppendRecord(rec);
  t.reset();
  const char* check = R"PY(
import dbfread
t = dbfread.DBF('THEIRS.DBF', encoding='cp437')
print([r['NOTES'][:13] for r in t])
)PY";
  ASSERT_EQ(RunPython(dir_.path(), check, &out), 0) << out;
  // Record 2 is deleted and passed over, leaving records 1, 3 and 4. The slice of 13 is exactly
  // the length of "changed by us" and cuts the long memo down.
  EXPECT_EQ(out, "['changed by us', 'yyyyyyyyyyyyy', 'changed by us']\n");
}

}  // namespace
}  // namespace hal
