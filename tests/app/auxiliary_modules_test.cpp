// The auxiliary menu's ways into the lists and the to-do list as the program
// binds them: each opens its screen over the data and returns to the menu,
// the contacts open again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/contact_manager.h"
#include "app/installation.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "find/query_functions.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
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

}  // namespace
}  // namespace hal
