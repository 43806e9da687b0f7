/*
 * Creates tables from field lists, given as one text with colons between the fields or as an array
 * with one field to an element, and opens the resulting files to check them. Refusals are checked
 * too: a name already taken, a list without a valid field, and a work area in use.
 */
#include "ui/records/build_table.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

TEST(CreateTableFromFieldList, TheToDoTableFromItsFieldList) {
  testing::TempCwd cwd;
  Runtime rt;
  ASSERT_TRUE(ui::CreateTableFromFieldList(
      rt, "TODO", Value::Chars("CATEGORY,C,10:ITEM,C,60:PRIORITY,C,2:DOBY,D:DONE,L:LONG_DESC,C,231")));
  auto t = DbfTable::Open("TODO.dbf", {});
  ASSERT_EQ(t->field_count(), 6);
  // DOBY is given without a width; a date field gets 8.
  EXPECT_EQ(t->fields()[3].type, 'D');
  EXPECT_EQ(t->fields()[3].width, 8);
  EXPECT_EQ(t->fields()[5].width, 231);
  EXPECT_FALSE(testing::FileExists("M_A_K_DB.DBF"));
}

TEST(CreateTableFromFieldList, FieldListsAndRefusals) {
  testing::TempCwd cwd;
  Runtime rt;
  // The fourth element is never filled, and it must not count as a field or stop the creation.
  Value array = Value::NewArray(4);
  array.array().at(1) = Value::Chars("amount,n,8,2");
  array.array().at(2) = Value::Chars("bad,Q,5");  // unknown type: skipped
  array.array().at(3) = Value::Chars("note,m");
  ASSERT_TRUE(ui::CreateTableFromFieldList(rt, "money", array));
  {
    auto t = DbfTable::Open("money.dbf", {});
    ASSERT_EQ(t->field_count(), 2);
    // Names given in small letters are stored in capitals.
    EXPECT_EQ(t->fields()[0].name, "AMOUNT");
    EXPECT_EQ(t->fields()[0].decimals, 2);
    EXPECT_TRUE(t->has_memo());
  }
  EXPECT_FALSE(ui::CreateTableFromFieldList(rt, "money", Value::Chars("A,C,1")));       // exists with .dbf added
  EXPECT_FALSE(ui::CreateTableFromFieldList(rt, "money.dbf", Value::Chars("A,C,1")));   // exists as given
  EXPECT_FALSE(ui::CreateTableFromFieldList(rt, "empty", Value::Chars(",C,1:X,Z,3")));  // no valid field
  EXPECT_FALSE(testing::FileExists("empty.dbf"));
  ASSERT_TRUE(rt.work_areas().current().Use("money"));
  EXPECT_FALSE(ui::CreateTableFromFieldList(rt, "other", Value::Chars("A,C,1")));  // the area is in use
}

}  // namespace
}  // namespace hal
