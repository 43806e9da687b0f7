// The record screen's Query command through the whole program: a query
// built from the menus, its matches viewed on the record screen, and the
// record screen back as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/contact_manager.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "contacts/installation.h"
#include "find/query_functions.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/helpers/toolkit_functions.h"

namespace hal {
namespace {

TEST(QueryProgramTest, BuildCountAndViewFromTheBar) {
  testing::TempCwd cwd;
  ASSERT_EQ(PrepareDataDirectory(cwd.path()), "");
  {
    Runtime setup;
    WorkArea& area = setup.work_areas().current();
    ASSERT_TRUE(area.Use("NAME.DBF"));
    for (const char* last : {"Adams", "Baker", "Clark"}) {
      ASSERT_TRUE(area.changes().AppendRecordWith(
          {{"LAST", Value::Chars(last)}, {"BCITY", Value::Chars(last[0] == 'B' ? "Austin" : "boston")}}));
    }
    area.Close();
  }
  Runtime rt;
  rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
  ScreenHarness harness(rt);
  ui::RegisterToolkitFunctions(rt.functions());
  ui::RegisterDialogFunctions(rt.functions());
  RegisterQueryFunctions(rt.functions());
  RecordCommands commands;
  BindProgramCommands(commands);

  harness.Type("x");  // past the splash
  harness.Start([&] { RunContactManager(rt, commands); });
  ASSERT_EQ(harness.Text(22, 2, 4), "Next") << harness.Screen();

  harness.Type("Q");                                 // Query
  harness.Type("B");                                 // Build a new query
  for (int i = 0; i < 14; ++i) harness.Key("Down");  // Bus. City
  harness.Key("Enter").Key("Enter");                 // "=   (Equal To)"
  harness.Type("T").Type("BOSTON").Key("Enter");     // type a value
  harness.Type("Y").Key("Enter");                    // ignore case, DONE
  harness.Type("V");                                 // view the matches
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(3, 55, 5), "Adams") << harness.Screen();
  EXPECT_NE(harness.Screen().find("( N )Next  ( P )Prior"), std::string::npos);
  harness.Type("N");
  harness.Continue();
  EXPECT_EQ(harness.Text(3, 55, 5), "Clark") << harness.Screen();
  harness.Type("N");
  harness.Continue();
  EXPECT_NE(harness.Screen().find("No more matches"), std::string::npos) << harness.Screen();
  harness.Key("Esc");  // the message; back in the builder
  harness.Continue();
  EXPECT_NE(harness.Screen().find("Query Active"), std::string::npos) << harness.Screen();

  harness.Type("Q");  // quit the builder: the record screen on the record it showed
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(22, 2, 4), "Next") << harness.Screen();
  EXPECT_EQ(harness.Text(3, 55, 5), "Adams") << harness.Screen();
  const Value* query = rt.memvars().Find("QUERY_EXP");
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->text(), "(UPPER(BCITY)=UPPER(\"BOSTON\"))");

  harness.Key("Esc");
  harness.Continue();
  EXPECT_TRUE(harness.finished());
}

}  // namespace
}  // namespace hal
