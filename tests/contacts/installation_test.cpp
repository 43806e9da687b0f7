/*
 * Checks that PrepareDataDirectory sets up an empty contacts table and a filled table of states,
 * returns an empty string on success and an error text otherwise, and leaves an existing file
 * alone. The tables are read back through DbfTable and, where it is installed, through an
 * independent Python reader.
 */
#include "contacts/installation.h"

#include <gtest/gtest.h>

#include "contacts/us_states.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

TEST(Installation, CreatesEmptyContactsAndFilledStates) {
  testing::TempDir dir;
  ASSERT_EQ(PrepareDataDirectory(dir.path()), "");
  auto name = DbfTable::Open(dir.path() + "/NAME.DBF", {});
  EXPECT_EQ(name->record_count(), 0u);
  EXPECT_EQ(name->field_count(), 28);
  EXPECT_TRUE(name->has_memo());
  auto states = DbfTable::Open(dir.path() + "/state.dbf", {});
  ASSERT_EQ(states->record_count(), UsStates().size());
  std::string record;
  // Records count from 1, so DC, the ninth code, is record 9.
  states->ReadRecord(9, &record);  // ordered by code: AK AL AR AS AZ CA CO CT DC ...
  EXPECT_EQ(states->GetField(record, 0).text(), "DC");
  EXPECT_EQ(states->GetField(record, 1).text().substr(0, 20), "District of Columbia");
}

TEST(Installation, RefusesToOverwriteAnythingAndSaysWhich) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.path() + "/name.dbt", "keep me");
  std::string error = PrepareDataDirectory(dir.path());
  EXPECT_NE(error.find("name.dbt exists already"), std::string::npos) << error;
  EXPECT_EQ(testing::ReadFileBytes(dir.path() + "/name.dbt"), "keep me");
  // Existing files are looked for before anything is created, and without regard to case: a
  // lower-case name.dbt is enough to keep NAME.DBF from being made.
  EXPECT_FALSE(testing::FileExists(dir.path() + "/NAME.DBF"));
  EXPECT_NE(PrepareDataDirectory(dir.path() + "/missing"), "");
}

TEST(Installation, OutsideReaderSeesTheStates) {
  if (!testing::PythonHasModules("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  testing::TempDir dir;
  ASSERT_EQ(PrepareDataDirectory(dir.path()), "");
  std::string out;
  ASSERT_EQ(testing::RunPython(dir.path(),
                               "import dbfread\n"
                               "t = dbfread.DBF('STATE.DBF')\n"
                               "rows = list(t)\n"
                               "print(len(rows), rows[0]['STATE'], rows[0]['NAME'])\n"
                               "print(len(list(dbfread.DBF('NAME.DBF'))))\n",
                               &out),
            0)
      << out;
  // The first line has the number of states and the first by code, the second the count of
  // contacts.
  EXPECT_EQ(out, std::to_string(UsStates().size()) + " AK Alaska\n0\n");
}

}  // namespace
}  // namespace hal
