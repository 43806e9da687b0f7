// A small definitions table opened for one save, restore or delete: made on
// first use, opened in a free work area, refused without its fields, and
// the previous work area selected again afterwards.
#include "ui/records/definitions_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal::ui {
namespace {

constexpr std::string_view kFields[] = {"DESC", "LIST"};
// The field list names what an opened table must have, and here it matches the layout used to
// create one.
constexpr DefinitionsTableKind kKind{"DEFS.DBF", "DEFS.dbf", "DESC,C,20:LIST,C,40", kFields, "test definitions"};
constexpr std::string_view kMoreFields[] = {"DESC", "LIST", "OTHER"};
// The same file and layout, but OTHER is also required, so a table made by kKind fails the check.
constexpr DefinitionsTableKind kWiderKind{"DEFS.DBF", "DEFS.dbf", "DESC,C,20:LIST,C,40", kMoreFields,
                                          "wider definitions"};

// Keeps a table open in the home area, so a definitions table has to find another area and must
// leave this one as it was.
class DefinitionsTableTest : public ::testing::Test {
 protected:
  DefinitionsTableTest() {
    testing::CreateContactTable();
    home = rt.work_areas().current_number();
    EXPECT_TRUE(rt.work_areas().current().Use("name"));
  }

  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  int home = 0;
};

TEST_F(DefinitionsTableTest, OpenMakesTheTableInAFreeAreaAndLeavingSelectsTheHomeArea) {
  {
    // The inner block ends the table's life before the checks below: its destructor is what
    // selects the home area again.
    DefinitionsTable table(rt, kKind);
    ASSERT_TRUE(table.Open(DefinitionsTable::Access::kCreate));
    EXPECT_TRUE(std::filesystem::exists("DEFS.dbf"));
    EXPECT_NE(rt.work_areas().current_number(), home);
    EXPECT_GE(table.area().record().FieldIndex("LIST"), 0);
  }
  EXPECT_EQ(rt.work_areas().current_number(), home);
  EXPECT_TRUE(rt.work_areas().current().used());
}

TEST_F(DefinitionsTableTest, WithoutCreateAMissingTableIsNotMade) {
  // Starts as true, so that false at the end can only have come from Open.
  bool opened = true;
  harness.Start([&] {
    DefinitionsTable table(rt, kKind);
    opened = table.Open(DefinitionsTable::Access::kChange);
  });
  // Enter closes what the failed opening shows, and only then does the body finish.
  harness.Press({"Enter"});
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(std::filesystem::exists("DEFS.dbf"));
  EXPECT_EQ(rt.work_areas().current_number(), home);
}

TEST_F(DefinitionsTableTest, ATableLackingAFieldIsRefusedByName) {
  {
    // This first table must be gone before the file is opened again under the wider kind.
    DefinitionsTable table(rt, kKind);
    ASSERT_TRUE(table.Open(DefinitionsTable::Access::kCreate));
  }
  bool opened = true;
  harness.Start([&] {
    DefinitionsTable table(rt, kWiderKind);
    opened = table.Open(DefinitionsTable::Access::kChange);
  });
  EXPECT_TRUE(harness.Shows("DEFS.DBF is not a table of wider definitions")) << harness.Screen();
  harness.Press({"Enter"});
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_FALSE(opened);
  // A refusal after the file was found must also lead back to the home area.
  EXPECT_EQ(rt.work_areas().current_number(), home);
}

}  // namespace
}  // namespace hal::ui
