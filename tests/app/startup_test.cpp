// Start-up before the tables open: the check for the data files and its
// message, the run-time switches, and the splash window.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/splash_screen.h"
#include "contacts/contact_files.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal {
namespace {

using testing::TempCwd;

TEST(DataFilesTest, EachMissingFileIsNamedAndLetterCaseDoesNotMatter) {
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> missing;
  } cases[] = {
      {{}, {"NAME.DBF", "NAME.DBT", "STATE.DBF"}},
      {{"NAME.DBF", "STATE.DBF"}, {"NAME.DBT"}},  // the memo file counts as data
      {{"NAME.DBF", "NAME.DBT"}, {"STATE.DBF"}},
      {{"name.dbf", "Name.Dbt", "state.DBF"}, {}},
      {{"NAME.DBF", "NAME.DBT", "STATE.DBF"}, {}},
  };
  for (const Case& c : cases) {
    TempCwd cwd;
    for (const std::string& f : c.present) TempCwd::WriteFile(f, "x");
    EXPECT_EQ(MissingDataFiles(), c.missing);
  }
}

TEST(DataFilesTest, MessageLinesCentredBellAndRow18Cleared) {
  Runtime rt;
  ScreenHarness harness(rt);
  for (int c = 0; c < 80; ++c) rt.console().screen().Put(18, c, 'x', 0x1E);
  ShowMissingFilesMessage(rt);
  EXPECT_EQ(harness.bells(), 1);
  const struct {
    int row;
    std::string text;
  } lines[] = {
      {10, "System cannot find the necessary database files."},
      {12, "System is terminated...."},
      {14, "Refer to the User Manual to make sure you installed"},
      {15, "the system properly and that you are in the appropriate"},
      {16, "subdirectory -- i.e., where you installed the system."},
  };
  for (const auto& line : lines) {
    const int col = (80 - static_cast<int>(line.text.size())) / 2;
    EXPECT_EQ(harness.Line(line.row),
              std::string(col, ' ') + line.text + std::string(80 - col - line.text.size(), ' '));
  }
  EXPECT_EQ(harness.Line(18), std::string(80, ' '));
  EXPECT_EQ(harness.Attr(18, 0), 0x07);
  EXPECT_EQ(rt.console().Row(), 18);
  EXPECT_EQ(rt.console().Col(), 0);
}

TEST(RunTimeSwitchesTest, SetForEveryLaterScreen) {
  Runtime rt;
  rt.switches().confirm = true;
  rt.switches().exact = true;
  SetRunTimeSwitches(rt);
  const Switches& s = rt.switches();
  EXPECT_FALSE(s.scoreboard);
  EXPECT_FALSE(s.bell);
  EXPECT_TRUE(s.escape);
  EXPECT_FALSE(s.confirm);
  EXPECT_FALSE(s.exact);
  EXPECT_TRUE(s.wrap);
  EXPECT_EQ(rt.console().message_row(), 24);
  EXPECT_TRUE(rt.console().message_center());
}

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    ui::StartToolkit(rt);
    SetRunTimeSwitches(rt);
  }
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
};

TEST_F(SplashTest, WindowTextsAndColoursWhileWaiting) {
  ASSERT_FALSE(harness.Run([&] { ShowSplash(rt); }));
  // The light shade over rows 0-23 in cyan on black, outside the window.
  EXPECT_EQ(harness.Char(0, 0), 176);
  EXPECT_EQ(harness.Attr(0, 0), 0x03);
  EXPECT_EQ(harness.Char(23, 79), 176);
  EXPECT_EQ(harness.Char(5, 40), 176);
  // The double-line window in yellow on black, titled in its top border.
  EXPECT_EQ(harness.Char(7, 10), 201);
  EXPECT_EQ(harness.Char(16, 70), 188);
  EXPECT_EQ(harness.Attr(7, 10), 0x0E);
  EXPECT_NE(harness.Line(7).find("RKS's NAME & ADDRESS"), std::string::npos);
  // Its shadow: dark grey two columns to the right and one row below.
  EXPECT_EQ(harness.Attr(12, 71), 0x08);
  EXPECT_EQ(harness.Attr(17, 40), 0x08);
  // The centred lines.
  EXPECT_EQ(harness.Text(9, 35, 10), "WELCOME TO");
  EXPECT_EQ(harness.Attr(9, 35), 0x0F);
  EXPECT_EQ(harness.Text(11, 25, 30), "HALDOR'S NAME & ADDRESS SYSTEM");
  EXPECT_EQ(harness.Attr(11, 25), 0x0E);
  for (int row : {13, 14}) {
    std::string line = harness.TrimmedLine(row);
    EXPECT_GT(line.size(), 20u) << row;
    EXPECT_EQ(harness.Attr(row, 40), 0x03) << row;
  }
  // Row 24: Press ENTER to proceed..., ENTER blinking bright white.
  EXPECT_EQ(harness.Text(24, 29, 5), "Press");
  EXPECT_EQ(harness.Attr(24, 29), 0x03);
  EXPECT_EQ(harness.Text(24, 35, 5), "ENTER");
  EXPECT_EQ(harness.Attr(24, 35), 0x8F);
  EXPECT_EQ(harness.Text(24, 41, 13), "to proceed...");
  EXPECT_EQ(harness.Attr(24, 41), 0x03);
  // The waiting field cannot be seen: black on black, and no cursor.
  EXPECT_EQ(harness.Attr(24, 78), 0x00);
  EXPECT_FALSE(rt.console().screen().CursorVisible());
}

TEST_F(SplashTest, EnterEscOrAnyLetterEndsIt) {
  for (const char* key : {"Enter", "Esc", "x", "Q", "7"}) {
    SCOPED_TRACE(key);
    if (std::string(key).size() == 1) {
      harness.Type(key);
    } else {
      harness.Key(key);
    }
    ASSERT_TRUE(harness.Run([&] { ShowSplash(rt); }));
    // The screen is cleared in the default colour with the cursor back.
    EXPECT_EQ(harness.Screen(), std::string(24, '\n'));
    EXPECT_EQ(harness.Attr(24, 78), 0x07);
    EXPECT_TRUE(rt.console().screen().cursor_on());
    EXPECT_EQ(rt.console().SetColor(""), "W/N,N/W,N/N,N/N");
    EXPECT_EQ(rt.memvars().Find("MPROCEED"), nullptr);
  }
}

}  // namespace
}  // namespace hal
