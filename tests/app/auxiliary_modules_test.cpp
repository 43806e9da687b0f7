// The auxiliary menu's ways into the lists and the to-do list as the program
// binds them: each opens its screen over the data and returns to the menu,
// the contacts open again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/contact_manager.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "contacts/installation.h"
#include "find/query_functions.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/write_failure.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "todo/todo_manager.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/helpers/toolkit_functions.h"

namespace hal {
namespace {

class AuxiliaryModulesTest : public ::testing::Test {
 protected:
  AuxiliaryModulesTest() {
    EXPECT_EQ(PrepareDataDirectory(cwd.path()), "");
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
    ui::RegisterToolkitFunctions(rt.functions());
    ui::RegisterDialogFunctions(rt.functions());
    RegisterQueryFunctions(rt.functions());
    BindProgramCommands(commands);
    harness.Type("x");  // past the splash
    harness.Start([&] { RunContactManager(rt, commands); });
  }
  ~AuxiliaryModulesTest() override { harness.Stop(); }
  bool Shows(std::string_view text) { return harness.Screen().find(text) != std::string::npos; }

  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  RecordCommands commands;
};

TEST_F(AuxiliaryModulesTest, ReportsAndLists) {
  harness.Type("O");                // Other
  harness.Key("Down").Key("Down");  // Produce Reports
  harness.Key("Enter").Type("R");   // Reports & Lists
  harness.Continue();
  EXPECT_TRUE(Shows("[Ad-Hoc Report Builder]")) << harness.Screen();
  EXPECT_TRUE(Shows("[No Query    ]"));
  harness.Type("Q");
  harness.Continue();
  EXPECT_TRUE(Shows("Pick One:")) << harness.Screen();
}

TEST_F(AuxiliaryModulesTest, ToDoList) {
  harness.Type("O");
  for (int i = 0; i < 3; ++i) harness.Key("Down");
  harness.Key("Enter");  // ToDo List
  harness.Continue();
  EXPECT_TRUE(Shows(kTodoTitle)) << harness.Screen();
  harness.Type("Q");
  harness.Continue();
  EXPECT_TRUE(Shows("Auxiliary Menu")) << harness.Screen();
  EXPECT_TRUE(FileExists("TODO.DBF"));
  EXPECT_EQ(rt.work_areas().area(1).alias(), "NAME");
  EXPECT_EQ(rt.work_areas().area(2).alias(), "STATE");
}

// A to-do table found damaged only when a task is written to it: the
// message, the form again with what was typed, Esc gives it up, and the
// record screen over the contact data comes back.
TEST_F(AuxiliaryModulesTest, ADamagedToDoTableRefusesTheTaskWithoutEndingTheProgram) {
  harness.Type("O").Type("T").Type("Q").Key("Esc");  // TODO.DBF made, empty
  harness.Continue();
  std::string table = testing::TempCwd::ReadFile("TODO.DBF");
  ASSERT_GT(table.size(), 8u);
  table[4] = 5;  // the header counts five records the file does not hold
  testing::TempCwd::WriteFile("TODO.DBF", table);
  harness.Type("O").Type("T").Type("A").Type("New").Key("PgDn");
  harness.Continue();
  ASSERT_TRUE(Shows("TODO.DBF is damaged")) << harness.Screen();
  harness.Type(" ");
  harness.Continue();
  EXPECT_EQ(harness.Text(16, 13, 3), "New") << harness.Screen();
  harness.Key("Esc").Type("Q").Key("Esc");
  harness.Continue();
  ASSERT_FALSE(harness.finished()) << harness.Screen();
  EXPECT_TRUE(Shows("Number of Records:")) << harness.Screen();
  EXPECT_EQ(rt.work_areas().current_number(), 1);
  EXPECT_EQ(rt.work_areas().area(1).alias(), "NAME");
  EXPECT_EQ(rt.work_areas().area(2).alias(), "STATE");
}

// The list builder run by the to-do list's P gives F10 back as it found it,
// so F10 still saves a long description afterwards.
TEST_F(AuxiliaryModulesTest, ToDoListF10StillSavesAfterPrinting) {
  harness.Type("O").Type("T");
  harness.Type("A").Type("Plan").Key("PgDn");
  harness.Type("P").Type("C");  // print in category order
  harness.Continue();
  ASSERT_TRUE(Shows("[Ad-Hoc Report Builder]")) << harness.Screen();
  harness.Type("Q");
  harness.Type("M").Type("Book the room").Key("F10");
  harness.Type("Q");
  harness.Continue();
  ASSERT_TRUE(Shows("Auxiliary Menu")) << harness.Screen();
  WorkArea& area = rt.work_areas().area(9);
  ASSERT_TRUE(area.Use("TODO.DBF"));
  EXPECT_EQ(area.GetField("LONG_DESC").text().substr(0, 13), "Book the room");
  area.Close();
}

// What every way through the auxiliary menu leaves behind for the record
// screen: the contact table current in work area 1, STATE.DBF in area 2
// with its index, and the record pointer where the module wants it - the
// record that was shown for a module that keeps the tables open, the first
// in last-name order for one that closes them. Esc at each first prompt.
struct ContactProgram {
  // Zeta, Adams, Miller in record order, each its own company.
  ContactProgram() {
    EXPECT_EQ(PrepareDataDirectory(cwd.path()), "");
    Runtime other;
    WorkArea& area = other.work_areas().area(1);
    EXPECT_TRUE(area.Use("NAME.DBF"));
    for (const char* last : {"Zeta", "Adams", "Miller"}) {
      EXPECT_TRUE(area.changes().AppendRecordWith({{"LAST", Value::Chars(last)}, {"COMPANY", Value::Chars(last)}}));
    }
    area.Close();
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
    ui::RegisterToolkitFunctions(rt.functions());
    ui::RegisterDialogFunctions(rt.functions());
    RegisterQueryFunctions(rt.functions());
    BindProgramCommands(commands);
  }
  ~ContactProgram() { harness.Stop(); }

  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  RecordCommands commands;
};

// A module cut short by a refused write after it had opened a table of its
// own in work area 1: the record screen says so and opens the contact data
// again.
TEST(AuxiliaryModuleContract, AWriteRefusedInAModulesOwnTableReopensTheContacts) {
  ContactProgram program;
  program.commands.Bind("Other", [](RecordContext& c) {
    WorkAreas& areas = c.rt.work_areas();
    areas.CloseDatabases();
    areas.Select(1);
    WorkArea::UseOptions options;
    options.alias = "OTHER";
    ASSERT_TRUE(areas.current().Use("STATE.DBF", options));
    throw WriteFailure("Cannot write OTHER.DBF: No space left on device");
  });
  program.harness.Type("x").Type("O");
  program.harness.Start([&] { RunContactManager(program.rt, program.commands); });
  ASSERT_NE(program.harness.Screen().find("No space left on device"), std::string::npos) << program.harness.Screen();
  program.harness.Type(" ");
  program.harness.Continue();
  ASSERT_FALSE(program.harness.finished()) << program.harness.Screen();
  WorkAreas& areas = program.rt.work_areas();
  EXPECT_EQ(areas.current_number(), 1);
  EXPECT_EQ(areas.area(1).alias(), "NAME");
  EXPECT_EQ(areas.area(2).alias(), "STATE");
  EXPECT_NE(program.harness.Line(3).find("Adams"), std::string::npos) << program.harness.Screen();
}

TEST(AuxiliaryModuleContract, EveryEntryLeavesTheContactsReadyForTheRecordScreen) {
  const struct {
    const char* what;
    // From the auxiliary menu back to it; "|" lets the program run up to
    // there first (the list's writer clears the keys typed ahead).
    std::vector<std::string_view> keys;
    uint32_t recno;  // the record shown afterwards
    int order;
  } cases[] = {
      {"index files", {"I"}, 2, 1},
      {"change sequence, Esc", {"C", "Esc"}, 3, 2},
      {"change sequence, last name", {"C", "L"}, 2, 1},
      {"produce reports, Esc", {"P", "Esc"}, 3, 2},
      {"labels, Esc", {"P", "L", "Esc", "Esc"}, 3, 2},
      {"lists, Esc", {"P", "R", "Esc", "Esc"}, 3, 2},
      {"lists to the screen", {"P", "R", "P", "Enter", "F10", "O", "S", "A", "Enter", "|", "Esc", "Q", "Esc"}, 3, 2},
      {"to-do list, Esc", {"T", "Esc"}, 2, 1},
      {"form letters, Esc", {"F", "Esc"}, 2, 1},
      {"form letters, all data, Esc", {"F", "A", "Esc"}, 2, 1},
      {"appointments, Esc", {"A", "Esc"}, 3, 2},
  };
  const char* lasts[] = {"", "Zeta", "Adams", "Miller"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContactProgram program;
    ScreenHarness& keys = program.harness;
    // Company order, then Next: Miller (record 3), the second of three.
    keys.Type("x").Type("O").Type("C").Type("C").Key("Esc").Type("N").Type("O");
    keys.Start([&] { RunContactManager(program.rt, program.commands); });
    for (std::string_view key : c.keys) {
      if (key == "|") {
        keys.Continue();
      } else if (key.size() == 1) {
        keys.Type(key);
      } else {
        keys.Key(key);
      }
    }
    keys.Continue();
    ASSERT_FALSE(keys.finished()) << keys.Screen();
    EXPECT_NE(keys.Screen().find("Auxiliary Menu"), std::string::npos) << keys.Screen();
    keys.Key("Esc");
    keys.Continue();
    ASSERT_FALSE(keys.finished()) << keys.Screen();
    WorkAreas& areas = program.rt.work_areas();
    EXPECT_EQ(areas.current_number(), 1);
    EXPECT_EQ(areas.area(1).alias(), "NAME");
    EXPECT_EQ(areas.area(1).indexes().index_count(), 3);
    EXPECT_EQ(areas.area(1).indexes().order(), c.order);
    EXPECT_EQ(areas.area(1).recno(), c.recno);
    EXPECT_EQ(areas.area(2).alias(), "STATE");
    EXPECT_EQ(areas.area(2).indexes().index_count(), 1);
    EXPECT_NE(keys.Line(3).find(lasts[c.recno]), std::string::npos) << keys.Screen();
  }
}

}  // namespace
}  // namespace hal
