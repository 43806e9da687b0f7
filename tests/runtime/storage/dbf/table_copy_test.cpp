/*
 * Tests copying between DBF tables: a structure written out as records and turned back into a
 * table, filtered record copies with their memos, and appends that match fields by name and
 * convert types. SetUp gives each test a fresh three-row SRC.DBF in its own temporary directory.
 * Results go to other files there, and the Field helper reads stored values back as text, so one
 * string comparison covers each field type.
 */
#include "runtime/storage/dbf/table_copy.h"

#include <gtest/gtest.h>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ContactFields;
using testing::ParseFieldList;
using testing::TempDir;

class TableCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DbfTable::Create(dir_.File("SRC.DBF"), ParseFieldList("NAME,C,8:AMT,N,7,2:WHEN,D:OK,L:NOTES,M"), {});
    src_ = DbfTable::Open(dir_.File("SRC.DBF"), {});
    // Bravo carries the edge values: day 0, which reads back as a blank date, an empty memo and
    // the deletion mark. Alpha's memo ends in a line break, so a copy that trims memo text would
    // show.
    struct Row {
      const char* name;
      double amt;
      int32_t when;
      bool ok;
      const char* notes;
      bool deleted;
    } rows[] = {{"Alpha", 1.5, DayNumber(2020, 1, 2), true, "note a\r\n", false},
                {"Bravo", -2.25, 0, false, "", true},
                {"Charlie", 1234.5, DayNumber(1999, 12, 31), true, "note c", false}};
    for (const Row& r : rows) {
      std::string rec = src_->BlankRecord();
      src_->SetField(&rec, 0, Value::Chars(r.name));
      src_->SetField(&rec, 1, Value::Number(r.amt));
      src_->SetField(&rec, 2, Value::Date(r.when));
      src_->SetField(&rec, 3, Value::Logical(r.ok));
      src_->SetField(&rec, 4, Value::Memo(r.notes));
      DbfTable::SetDeleted(&rec, r.deleted);
      src_->AppendRecord(rec);
    }
    src_->UnlockAll();
  }

  // Record numbers count from 1. Character fields keep their padding, so an 8-wide NAME gives
  // "Bravo   ". Numbers go through %g, which drops trailing zeros (1234.50 becomes "1234.5") and
  // keeps six significant digits, so expected values must stay short.
  static std::string Field(const DbfTable& t, uint32_t recno, const char* name) {
    std::string rec;
    t.ReadRecord(recno, &rec);
    Value v = t.GetField(rec, t.FieldIndex(name));
    switch (v.type()) {
      case Type::kNumber: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.number());
        return buf;
      }
      case Type::kDate: return DateToSortable(v.day());
      case Type::kLogical: return v.logical() ? "T" : "F";
      default: return v.text();
    }
  }

  // Declared before src_ and so destroyed after it: the table handle goes first, then the
  // directory object.
  TempDir dir_;
  std::unique_ptr<DbfTable> src_;
};

TEST_F(TableCopyTest, StructureExtendedRoundTrip) {
  DbfTable::Create(dir_.File("NAME.DBF"), ContactFields(), {});
  auto name = DbfTable::Open(dir_.File("NAME.DBF"), {});
  CopyStructureExtended(*name, dir_.File("STRU.DBF"), {});
  auto stru = DbfTable::Open(dir_.File("STRU.DBF"), {});
  ASSERT_EQ(stru->record_count(), 28u);
  // Each field of NAME became one record, so record 10 describes fields()[9]. The name column is
  // ten wide, hence three blanks after COMPANY.
  EXPECT_EQ(Field(*stru, 10, "FIELD_NAME"), "COMPANY   ");
  EXPECT_EQ(Field(*stru, 10, "FIELD_LEN"), "40");
  EXPECT_EQ(Field(*stru, 27, "FIELD_TYPE"), "M");
  CreateFromStructure(*stru, dir_.File("COPY.DBF"), {});
  auto copy = DbfTable::Open(dir_.File("COPY.DBF"), {});
  ASSERT_EQ(copy->field_count(), 28);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(copy->fields()[i].name, name->fields()[i].name);
    EXPECT_EQ(copy->fields()[i].type, name->fields()[i].type);
    EXPECT_EQ(copy->fields()[i].width, name->fields()[i].width);
  }
  EXPECT_TRUE(copy->has_memo());
}

TEST_F(TableCopyTest, AStructureThatNoTableCanHaveIsRefused) {
  DbfTable::Create(dir_.File("S.DBF"), StructureExtendedFields(), {});
  auto s = DbfTable::Open(dir_.File("S.DBF"), {});
  std::string rec = s->BlankRecord();
  s->SetField(&rec, 0, Value::Chars("AMT"));
  s->SetField(&rec, 1, Value::Chars("N"));
  s->SetField(&rec, 2, Value::Number(5));
  // Five decimals in a width of five leave no room for the decimal point.
  s->SetField(&rec, 3, Value::Number(5));
  s->AppendRecord(rec);
  EXPECT_THROW(CreateFromStructure(*s, dir_.File("BAD.DBF"), {}), RuntimeFault);
  // The refusal must not leave a half-made table behind.
  EXPECT_FALSE(testing::FileExists(dir_.File("BAD.DBF")));
  EXPECT_THROW(ReadStructureExtended(*src_), RuntimeFault);  // not a structure file
}

TEST_F(TableCopyTest, CopyMatchingRecordsWithTheirMemos) {
  uint32_t n =
      CopyRecords(*src_, dir_.File("OUT.DBF"), [](uint32_t recno, std::string_view) { return recno != 1; }, {});
  // Record 1 is filtered out, so Bravo and Charlie become records 1 and 2 of OUT.DBF.
  EXPECT_EQ(n, 2u);
  auto out = DbfTable::Open(dir_.File("OUT.DBF"), {});
  ASSERT_EQ(out->record_count(), 2u);
  EXPECT_EQ(Field(*out, 1, "NAME"), "Bravo   ");
  std::string rec;
  out->ReadRecord(1, &rec);
  // The deletion mark travels with the record; a deleted row is copied, not skipped.
  EXPECT_TRUE(DbfTable::IsDeleted(rec));
  EXPECT_EQ(Field(*out, 2, "NOTES"), "note c");
  EXPECT_EQ(Field(*out, 2, "AMT"), "1234.5");
  // With no filter all three rows are copied, the deleted one included.
  EXPECT_EQ(CopyRecords(*src_, dir_.File("ALL.DBF"), nullptr, {}), 3u);
  EXPECT_EQ(Field(*DbfTable::Open(dir_.File("ALL.DBF"), {}), 1, "NOTES"), "note a\r\n");
  // The target differs from the source only in letter case. It must count as the same table and be
  // refused with the source's three records intact.
  EXPECT_THROW(CopyRecords(*src_, dir_.File("src.dbf"), nullptr, {}), RuntimeFault);
  EXPECT_EQ(src_->record_count(), 3u);
}

TEST_F(TableCopyTest, AppendFromMatchesFieldsByNameAndConverts) {
  // NAME is narrower, AMT arrives as text, WHEN as text, OK as a number (no
  // sensible conversion), NOTES as a character field, EXTRA has no source.
  DbfTable::Create(dir_.File("DST.DBF"), ParseFieldList("name,C,4:AMT,C,10:WHEN,C,8:OK,N,1:NOTES,C,20:EXTRA,C,3"), {});
  auto dst = DbfTable::Open(dir_.File("DST.DBF"), {});
  AppendResult r = AppendFrom(*dst, *src_, nullptr);
  EXPECT_EQ(r.appended, 3u);
  EXPECT_EQ(r.cut, 3u);          // Alpha, Bravo, Charlie into 4 characters
  EXPECT_EQ(r.not_fitting, 3u);  // a logical into a number, three times
  ASSERT_EQ(dst->record_count(), 3u);
  EXPECT_EQ(Field(*dst, 1, "NAME"), "Alph");
  // The text takes the two decimals of the source field, starts at the left and is padded to ten
  // characters.
  EXPECT_EQ(Field(*dst, 1, "AMT"), "1.50      ");
  EXPECT_EQ(Field(*dst, 1, "WHEN"), "20200102");
  // A blank date turns into eight blanks and is not counted as not fitting; that count of 3 comes
  // from OK alone.
  EXPECT_EQ(Field(*dst, 2, "WHEN"), "        ");
  // The line break is kept as two ordinary characters: 8 of text plus 12 blanks fill the width of
  // 20.
  EXPECT_EQ(Field(*dst, 1, "NOTES"), "note a\r\n            ");
  EXPECT_EQ(Field(*dst, 3, "EXTRA"), "   ");

  // And back the other way, into the typed fields.
  DbfTable::Create(dir_.File("BACK.DBF"), ParseFieldList("AMT,N,7,2:WHEN,D:NOTES,M"), {});
  auto back = DbfTable::Open(dir_.File("BACK.DBF"), {});
  // The filter sees record numbers of the source, so Charlie, record 3 there, becomes record 1 of
  // BACK.DBF.
  r = AppendFrom(*back, *dst, [](uint32_t recno, std::string_view) { return recno == 3; });
  EXPECT_EQ(r.appended, 1u);
  EXPECT_EQ(r.not_fitting, 0u);
  EXPECT_EQ(Field(*back, 1, "AMT"), "1234.5");
  EXPECT_EQ(Field(*back, 1, "WHEN"), "19991231");
  // The blanks that padded the character field to 20 are gone again in the memo.
  EXPECT_EQ(Field(*back, 1, "NOTES"), "note c");
}

}  // namespace
}  // namespace hal
