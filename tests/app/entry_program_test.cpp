// Add and Search through the whole program over real files: the bar's
// commands as the program binds them, the counter on row 0 after an add,
// the new record on the screen, a search landing on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/contact_manager.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "contacts/installation.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/helpers/toolkit_functions.h"

namespace hal {
namespace {

TEST(EntryProgramTest, AddFromTheBarRaisesTheCounterAndSearchFindsTheContact) {
  testing::TempCwd cwd;
  ASSERT_EQ(PrepareDataDirectory(cwd.path()), "");
  Runtime rt;
  rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
  ScreenHarness harness(rt);
  ui::RegisterToolkitFunctions(rt.functions());
  ui::RegisterDialogFunctions(rt.functions());
  RecordCommands commands;
  BindProgramCommands(commands);

  harness.Type("x");                                     // past the splash
  harness.Type("A");                                     // Add
  harness.Type("a1").Keys({"Enter", "Enter", "Enter"});  // account, first name, MI
  harness.Type("lopez").Key("Enter");                    // last name
  for (int i = 0; i < 6; ++i) harness.Key("Enter");      // title .. city
  harness.Type("tx");                                    // state, checked and taken
  harness.Start([&] { RunContactManager(rt, commands); });
  harness.Key("PgDn").Type("Y").Type("N");
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      1");
  EXPECT_EQ(harness.Text(2, 20, 7), "A1     ");
  EXPECT_EQ(harness.Text(3, 55, 5), "Lopez");
  EXPECT_EQ(harness.Text(10, 49, 2), "TX");
  EXPECT_EQ(harness.Text(22, 2, 4), "Next");

  // Search, Field Contents Match, Last Name, "=", "lopez".
  harness.Type("S").Key("Enter");
  for (int i = 0; i < 7; ++i) harness.Key("Down");
  harness.Key("Enter").Key("Enter").Type("lopez").Key("Enter");
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(3, 55, 5), "Lopez");
  EXPECT_EQ(harness.Text(22, 2, 4), "Next") << harness.Screen();

  harness.Key("Esc");
  harness.Continue();
  EXPECT_TRUE(harness.finished());
}

}  // namespace
}  // namespace hal
