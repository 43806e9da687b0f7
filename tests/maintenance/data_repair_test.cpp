// haldor check and haldor repair on a contact installation damaged one way
// at a time: check finds each kind of damage and changes nothing; repair
// brings back every record that was there, keeps the originals as .bak,
// leaves a directory check calls sound and outside readers read; a table
// another program holds is not touched.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/contact_tables.h"
#include "contacts/installation.h"
#include "maintenance/maintenance_commands.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The order matters: record n holds kNames[n - 1], and the repair test compares by that index.
// Each name has five letters, the length that test cuts LAST to.
constexpr const char* kNames[] = {"Adams", "Baker", "Clark"};

// GoogleTest builds a new fixture object for each test, so every test damages its own installation
// and nothing carries over to the next.
class DataRepairTest : public ::testing::Test {
 protected:
  // An installation with three contacts, each with a memo, and every index.
  void SetUp() override {
    // An empty string means success; otherwise the error text shows up in the failed assertion.
    ASSERT_EQ(PrepareDataDirectory(dir_.path()), "");
    Runtime rt;
    WorkAreas& areas = rt.work_areas();
    ASSERT_TRUE(areas.area(1).Use(dir_.File("NAME.DBF")));
    for (const char* last : kNames) {
      ASSERT_TRUE(areas.area(1).changes().AppendRecordWith(
          {{"LAST", Value::Chars(last)}, {"COMMENTS", Value::Memo(std::string("memo of ") + last)}}));
    }
    // Each index below is built in the work area it names, so both tables must be open before the
    // loop.
    ASSERT_TRUE(areas.area(2).Use(dir_.File("STATE.DBF")));
    for (const ContactIndex& index : kContactIndexes) {
      areas.area(index.area).indexes().IndexOn(index.key, dir_.File(index.file));
    }
    // The tests rewrite these files as raw bytes and run repair, which refuses while a table is
    // open elsewhere, so nothing may stay open here.
    areas.CloseDatabases();
  }

  // Read from disk on every call, so the result shows damage or repair done since the last one.
  // The caller gets its own copy to alter and write back.
  std::string Table() { return ReadFileBytes(dir_.File("NAME.DBF")); }
  size_t HeaderLength() {
    const std::string b = Table();
    // Bytes 8 and 9 hold the header length, low byte first: 0x61 0x01 gives 0x161, or 353. Without
    // the casts a byte of 0x80 or more could be sign-extended and spoil the upper bits.
    return static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
  }
  size_t RecordLength() {
    const std::string b = Table();
    // Bytes 10 and 11, low byte first again. The length includes the deletion flag that starts
    // each record.
    return static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
  }
  // Where the COMMENTS pointer of record `recno` starts in NAME.DBF.
  size_t CommentsAt(uint32_t recno) {
    DbfTable::Options o;
    o.read_only = true;
    auto t = DbfTable::Open(dir_.File("NAME.DBF"), o);
    const DbfField& f = t->fields()[static_cast<size_t>(t->FieldIndex("COMMENTS"))];
    // Record numbers start at 1, so record 2 begins one record length after the header. The
    // field's offset is counted from the start of the record.
    return HeaderLength() + (recno - 1) * RecordLength() + static_cast<size_t>(f.offset);
  }

  // Every file of the directory with its bytes.
  std::map<std::string, std::string> Files() {
    // Two such maps are equal only if the same names hold the same bytes, so one comparison
    // catches a file added, removed or altered.
    std::map<std::string, std::string> out;
    std::istringstream names(testing::ListDirectory(dir_.path()));
    // Names are split at white space, so this works for file names without blanks.
    for (std::string name; names >> name;) out[name] = ReadFileBytes(dir_.File(name));
    return out;
  }

  // Returns the command's exit status, 0 for a sound directory, and replaces the text rather than
  // adding to it, so one string serves several calls.
  int Check(std::string* text) {
    std::ostringstream out;
    const int status = RunCheckCommand(dir_.path(), out);
    *text = out.str();
    return status;
  }
  int Repair(std::string* text) {
    std::ostringstream out;
    const int status = RunRepairCommand(dir_.path(), out);
    *text = out.str();
    return status;
  }

  TempDir dir_;
};

TEST_F(DataRepairTest, ASoundDirectoryChecksSoundAndRepairOnlyRebuildsTheIndexes) {
  std::string text;
  EXPECT_EQ(Check(&text), 0) << text;
  EXPECT_EQ(text, "All is sound: 2 table(s) and 4 index file(s).\n");
  const std::string table = Table();
  EXPECT_EQ(Repair(&text), 0) << text;
  EXPECT_NE(text.find("LNAME.NTX: rebuilt"), std::string::npos) << text;
  // Repair rebuilds the indexes even when nothing is wrong, but a sound table must stay the same
  // byte for byte and get no copy.
  EXPECT_EQ(Table(), table);
  EXPECT_FALSE(testing::FileExists(dir_.File("NAME.DBF.bak")));
  // The copies are named as the files they keep; there is no NAME.bak.
  EXPECT_TRUE(testing::FileExists(dir_.File("LNAME.NTX.bak")));
  EXPECT_NE(text.find("kept beside them, each with .bak added to its name"), std::string::npos) << text;
  EXPECT_EQ(text.find("NAME.bak"), std::string::npos) << text;
}

TEST_F(DataRepairTest, EachKindOfDamageIsFoundAndRepairedKeepingEveryRecord) {
  // clang-format off
  struct Case {
    const char* what;
    // Runs on a freshly restored installation of three records. The torn case swaps the table's
    // final byte for five bytes, too few for a record. The cut memo file keeps 5 bytes of its last
    // 512-byte block, so "memo of Clark" shrinks to "memo " but is not counted as lost.
    std::function<void()> damage;
    const char* found;     // what check says
    const char* repaired;  // what repair says it did
    int memos_lost;        // memo texts that could not be saved
  } cases[] = {
      {"a count lowered by another program",
       [&] { std::string b = Table(); b[DbfHeader::kCountOffset] = 1; WriteFileBytes(dir_.File("NAME.DBF"), b); },
       "NAME.DBF: the file holds 3 records but its header counts 1",
       "NAME.DBF: the record count set to the 3 records the file holds (the header said 1)", 0},
      {"a count past the end",
       [&] { std::string b = Table(); b[DbfHeader::kCountOffset] = 9; WriteFileBytes(dir_.File("NAME.DBF"), b); },
       "NAME.DBF: its header counts 9 records but the file holds 3",
       "NAME.DBF: the record count set to the 3 records the file holds (the header said 9)", 0},
      {"a torn last record",
       [&] { std::string b = Table(); b.pop_back(); b += " Torn"; WriteFileBytes(dir_.File("NAME.DBF"), b); },
       "NAME.DBF: the last record is cut short (5 of",
       "NAME.DBF: the record cut short at the end (5 bytes) removed", 0},
      {"a memo pointer past the end",
       [&] { std::string b = Table(); std::memcpy(&b[CommentsAt(2)], "      9999", 10); WriteFileBytes(dir_.File("NAME.DBF"), b); },
       "NAME.DBF record 2: memo block 9999 of COMMENTS is past the end of NAME.DBT",
       "NAME.DBF record 2: COMMENTS cleared, its text is lost", 1},
      {"a memo file cut in its last text",
       [&] { std::string m = ReadFileBytes(dir_.File("NAME.DBT")); m.resize(m.size() - 512 + 5); WriteFileBytes(dir_.File("NAME.DBT"), m); },
       "NAME.DBF record 3: the memo at block 3 of NAME.DBT has no end mark",
       "NAME.DBT: the end mark of the memo of record 3 put back", 0},
      {"an empty memo file",
       [&] { WriteFileBytes(dir_.File("NAME.DBT"), ""); },
       "NAME.DBT: the memo file NAME.DBT is empty",
       "NAME.DBT: a new, empty memo file in place of one that was empty", 3},
      {"a damaged index",
       [&] { WriteFileBytes(dir_.File("LNAME.NTX"), std::string(4096, 'x')); },
       "LNAME.NTX: its header is damaged",
       "LNAME.NTX: rebuilt (its header is damaged)", 0},
      {"an index another program left behind",
       [&] {
         // Writing through DbfTable with no index open leaves the index files behind: the table
         // grows to 4 records while LNAME.NTX keeps its 3 entries.
         DbfTable::Options o;
         auto t = DbfTable::Open(dir_.File("NAME.DBF"), o);
         std::string rec = t->BlankRecord();
         // A failed ASSERT returns from this lambda only; the test itself would go on.
         ASSERT_TRUE(t->SetField(&rec, t->FieldIndex("LAST"), Value::Chars("Dunn")));
         t->AppendRecord(rec);
       },
       "LNAME.NTX: it holds 3 entries for the 4 records of NAME.DBF",
       "LNAME.NTX: rebuilt (it holds 3 entries for the 4 records of NAME.DBF)", 0},
  };
  // clang-format on
  const auto installed = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the original bytes of every installed file, undoing the previous case's damage and
    // repair.
    for (const auto& [name, bytes] : installed) WriteFileBytes(dir_.File(name), bytes);
    // Copies left by an earlier case would otherwise be compared with this case's damaged table
    // below. Removing a file that is not there does no harm.
    for (const char* bak : {"NAME.DBF.bak", "NAME.DBT.bak"}) std::remove(dir_.File(bak).c_str());
    c.damage();
    // Taken after the damage: check must leave exactly this, and a .bak of the table must match
    // it.
    const auto damaged = Files();

    std::string text;
    EXPECT_NE(Check(&text), 0) << text;
    EXPECT_NE(text.find(c.found), std::string::npos) << text;
    EXPECT_EQ(Files(), damaged) << "check changes nothing";

    EXPECT_EQ(Repair(&text), 0) << text;
    EXPECT_NE(text.find(c.repaired), std::string::npos) << text;
    // A case that harms only an index or the memo file may leave the table without a copy, so the
    // comparison depends on there being one.
    if (Files().count("NAME.DBF.bak") != 0) {
      EXPECT_EQ(ReadFileBytes(dir_.File("NAME.DBF.bak")), damaged.at("NAME.DBF"));
    }
    EXPECT_EQ(Check(&text), 0) << text;

    // Every record that was there is there, its memo kept (as far as the
    // file still held it) unless it was lost.
    DbfTable::Options o;
    o.read_only = true;
    auto t = DbfTable::Open(dir_.File("NAME.DBF"), o);
    // At least 3 rather than exactly 3, because the case with the outdated index adds a fourth
    // record.
    ASSERT_GE(t->record_count(), 3u);
    int lost = 0;
    for (uint32_t recno = 1; recno <= 3; ++recno) {
      std::string rec;
      t->ReadRecord(recno, &rec);
      // LAST may be padded with blanks to its field width, so only the first five characters
      // count.
      EXPECT_EQ(t->GetField(rec, t->FieldIndex("LAST")).text().substr(0, 5), kNames[recno - 1]);
      const std::string memo = t->GetField(rec, t->FieldIndex("COMMENTS")).text();
      if (memo.empty()) {
        ++lost;
      } else {
        const std::string whole = std::string("memo of ") + kNames[recno - 1];
        // A shortened memo passes if it is the beginning of the original: "memo " matches the
        // first 5 characters of "memo of Clark".
        EXPECT_EQ(whole.substr(0, memo.size()), memo);
      }
    }
    EXPECT_EQ(lost, c.memos_lost);
  }
}

// An index of another table of the directory is known by the key stored in
// it: checked against the one table that key fits and rebuilt on it.
TEST_F(DataRepairTest, AnotherTablesIndexIsCheckedAndRebuiltFromItsStoredKey) {
  {
    DbfTable::Create(dir_.File("TASKS.DBF"), testing::ParseFieldList("ITEM,C,10"), {});
    Runtime rt;
    WorkArea& area = rt.work_areas().area(1);
    ASSERT_TRUE(area.Use(dir_.File("TASKS.DBF")));
    ASSERT_TRUE(area.changes().AppendRecordWith({{"ITEM", Value::Chars("call")}}));
    area.indexes().IndexOn("UPPER(ITEM)", dir_.File("TASKS.NTX"));
    // Closes the index so that the next append misses it, leaving 1 entry for 2 records.
    area.indexes().SetIndex({});
    ASSERT_TRUE(area.changes().AppendRecordWith({{"ITEM", Value::Chars("write")}}));  // not in the index
  }
  std::string text;
  EXPECT_NE(Check(&text), 0);
  EXPECT_NE(text.find("TASKS.NTX: it holds 1 entries for the 2 records of TASKS.DBF"), std::string::npos) << text;
  EXPECT_EQ(Repair(&text), 0) << text;
  EXPECT_NE(text.find("TASKS.NTX: rebuilt"), std::string::npos) << text;
  EXPECT_EQ(Check(&text), 0) << text;
  Runtime rt;
  WorkArea& area = rt.work_areas().area(1);
  ASSERT_TRUE(area.Use(dir_.File("TASKS.DBF")));
  area.indexes().SetIndex({dir_.File("TASKS.NTX")});
  // The rebuilt file must still carry its key, since that is how repair matches it to its table.
  EXPECT_EQ(area.indexes().IndexKey(1), "UPPER(ITEM)");
}

TEST_F(DataRepairTest, OutsideReadersReadTheRepairedTable) {
  if (!testing::PythonHasModules("dbfread")) GTEST_SKIP() << "/usr/bin/python3 lacks the dbfread module";
  std::string b = Table();
  // Two kinds of damage at once: a count of 1 and a torn record at the end. Repair must settle on
  // 3, counting neither the header's figure nor the fragment.
  b[DbfHeader::kCountOffset] = 1;
  b.pop_back();
  b += " Torn";
  WriteFileBytes(dir_.File("NAME.DBF"), b);
  std::string text;
  ASSERT_EQ(Repair(&text), 0) << text;
  std::string out;
  // Runs in the data directory, so the script can open the table by its bare name. Reading
  // COMMENTS also takes the reader through the memo file.
  ASSERT_EQ(testing::RunPython(dir_.path(), R"PY(
import dbfread
t = dbfread.DBF('NAME.DBF')
print(len(t), [r['LAST'].strip() for r in t], [r['COMMENTS'] for r in t])
)PY",
                               &out),
            0)
      << out;
  EXPECT_EQ(out, "3 ['Adams', 'Baker', 'Clark'] ['memo of Adams', 'memo of Baker', 'memo of Clark']\n");
}

TEST_F(DataRepairTest, RepairRefusesWhileAnotherProgramHasATableOpen) {
  std::string b = Table();
  b[DbfHeader::kCountOffset] = 1;
  WriteFileBytes(dir_.File("NAME.DBF"), b);
  // The damage is in NAME.DBF but the table held open is STATE.DBF: one held table must stop the
  // whole repair, even of the others.
  const auto damaged = Files();
  {
    DbfTable::Options o;
    o.read_only = true;
    auto held = DbfTable::Open(dir_.File("STATE.DBF"), o);  // a shared open, as the program's
    std::string text;
    EXPECT_NE(Repair(&text), 0);
    EXPECT_NE(text.find("STATE.DBF is open in another program"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was changed."), std::string::npos) << text;
    // Also shows that no .bak file was made before the refusal.
    EXPECT_EQ(Files(), damaged);
  }
  std::string text;
  // With the table released the same repair succeeds, so the open table was what stopped it.
  EXPECT_EQ(Repair(&text), 0) << text;
}

}  // namespace
}  // namespace hal
