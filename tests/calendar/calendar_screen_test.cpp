/*
 * Runs the calendar and checks the cells it draws: the month grid, the moves between days, the
 * preview of a day's appointments, and what opening and leaving do to the tables. Press sends keys
 * to a calendar begun with Start, and the tests then read the screen by row and column. With the
 * default settings the first week is on row 5 and Sunday in column 8, each weekday 3 columns
 * further, so Saturday is in column 26. Settings and today's date have to be set before Start.
 */
#include "calendar/calendar_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/calendar/calendar_desk.h"
#include "tests/calendar/other_user.h"

namespace hal::calendar {
namespace {

constexpr uint8_t kInverse = 0x70;
// The top bit of a text attribute. On the grid it belongs to the selected day, so a test can
// follow the selection without knowing the cell's colours.
constexpr uint8_t kBlink = 0x80;

class CalendarScreenTest : public testing::CalendarDesk {
 protected:
  bool Blinks(int row, int col) { return (harness.Attr(row, col) & kBlink) != 0; }
  // The heading is centred in 14 columns, the length of "September 2026". An odd blank goes to the
  // right: "August 2026" has 11 characters, so one blank precedes it and two follow.
  std::string Heading() { return harness.Text(1, 11, 14); }
};

TEST_F(CalendarScreenTest, MonthStartingOnSaturdayWithTodayBlinking) {
  Start();  // today: Sunday 2 August 2026
  EXPECT_EQ(Heading(), " August 2026  ");
  EXPECT_EQ(harness.Text(3, 8, 20), "Su Mo Tu We Th Fr Sa");
  EXPECT_EQ(harness.Text(5, 26, 2), " 1");
  EXPECT_EQ(harness.Text(6, 8, 2), " 2");
  EXPECT_EQ(harness.Text(10, 11, 2), "31");
  EXPECT_EQ(harness.Text(10, 14, 2), " 1");  // September fills the grid
  EXPECT_EQ(harness.Text(11, 8, 2), " 6");
  EXPECT_EQ(harness.Text(11, 26, 2), "12");
  EXPECT_TRUE(Blinks(6, 8));
  EXPECT_FALSE(Blinks(5, 26));
  EXPECT_EQ(harness.Text(0, 46, 18), " CALENDAR OPTIONS ");
  EXPECT_EQ(harness.Text(9, 45, 22), "Current date: 08/02/26");
  EXPECT_EQ(harness.Text(5, 45, 15), "Search for text");
  EXPECT_EQ(harness.Attr(5, 41), kInverse);  // the key label "S"
}

TEST_F(CalendarScreenTest, ArrowsMoveWithinAndAcrossRowsAndMonths) {
  Start();
  Press({"Left"});  // Sunday 2 -> Saturday 1 on the row above
  EXPECT_TRUE(Blinks(5, 26));
  EXPECT_FALSE(Blinks(6, 8));
  Press({"Right"});  // Saturday 1 -> Sunday 2 on the row below
  EXPECT_TRUE(Blinks(6, 8));
  Press({"Up"});  // 26 July: the grid of July
  EXPECT_EQ(Heading(), "  July 2026   ");
  Press({"Down"});
  EXPECT_EQ(Heading(), " August 2026  ");
  EXPECT_TRUE(Blinks(6, 8));
  Press({"End"});
  EXPECT_TRUE(Blinks(10, 11));  // the 31st
  Press({"Right"});
  EXPECT_EQ(Heading(), "September 2026");
  // The selection is on 1 September already, so Home has to leave it where it is.
  Press({"Home"});
  EXPECT_TRUE(Blinks(5, 14));  // Tuesday 1 September
}

TEST_F(CalendarScreenTest, PageUpOnTheThirtyFirstOfMarchGivesTheLastOfFebruary) {
  SetToday(2026, 3, 31);
  Start();
  Press({"PgUp"});
  EXPECT_EQ(Heading(), "February 2026 ");
  EXPECT_TRUE(Blinks(8, 26));  // Saturday 28
  // The day was cut from 31 to 28 in February and is not restored afterwards: two pages further it
  // is 28 December, although that month has 31 days.
  Press({"PgUp", "PgUp"});     // January, then December of the year before
  EXPECT_EQ(Heading(), "December 2025 ");
  EXPECT_TRUE(Blinks(9, 8));  // Sunday 28 December
}

TEST_F(CalendarScreenTest, PageDownOnTheThirtyFirstOfJanuaryGivesTheLastOfFebruary) {
  SetToday(2026, 1, 31);
  Start();
  Press({"PgDn"});
  EXPECT_EQ(Heading(), "February 2026 ");
  EXPECT_TRUE(Blinks(8, 26));
}

TEST_F(CalendarScreenTest, CurrentDateAfterPagingAYearAway) {
  Start();
  for (int i = 0; i < 12; ++i) harness.Key("PgDn");
  // No keys of its own: this lets the twelve queued above be handled before the heading is read.
  Press({});
  EXPECT_EQ(Heading(), " August 2027  ");
  Press({"C"});
  EXPECT_EQ(Heading(), " August 2026  ");
  EXPECT_TRUE(Blinks(6, 8));
}

TEST_F(CalendarScreenTest, DaysWithAppointmentsAndThePreview) {
  const int32_t today = Today();
  Add("ALICE", today + 3, "09:00", "10:00", "Dentist");
  for (int i = 0; i < 8; ++i) {
    const std::string time = std::string("0").append(std::to_string(i + 1)).append(":00");
    Add("BOB", today, time.c_str(), time.c_str(), ("Call " + std::to_string(i + 1)).c_str());
  }
  Start();
  EXPECT_EQ(harness.Attr(6, 17), kInverse);  // Wednesday 5
  EXPECT_EQ(harness.Attr(6, 8), 0xF0);       // today: blinking black on white
  EXPECT_EQ(harness.Text(15, 26, 29), "\u2563 Appointments for 08/02/26 \u2560");
  EXPECT_EQ(harness.Text(16, 3, 29), "BOB      01:00 - 01:00 Call 1");
  // Rows 16 to 22 hold seven lines, so the eighth of BOB's calls has no room and the lower border
  // says More.
  EXPECT_EQ(harness.Text(22, 3, 31), "BOB      07:00 - 07:00 Call 7  ");
  EXPECT_EQ(harness.Text(23, 37, 6), " More ");
  Press({"Right"});  // a day without appointments: the preview goes
  EXPECT_FALSE(Shows("Appointments for"));
  Press({"Right", "Right"});
  EXPECT_TRUE(Shows("Appointments for 08/05/26"));
  EXPECT_TRUE(Shows("ALICE    09:00 - 10:00 Dentist"));
  EXPECT_FALSE(Shows(" More "));
}

TEST_F(CalendarScreenTest, AnotherUsersAppointmentShowsAtTheNextMove) {
  Start();
  EXPECT_FALSE(Shows("Appointments for"));
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");  // another copy of the program adds it
  Press({"x"});                                        // an ignored key redraws nothing
  EXPECT_FALSE(Shows("Appointments for"));
  // Leaving the day and coming back makes the preview read the table again.
  Press({"Right", "Left"});
  EXPECT_TRUE(Shows("ALICE    09:00 - 10:00 Dentist"));
}

TEST_F(CalendarScreenTest, EscPutsBackTheScreenAndClosesTheTable) {
  rt.console().screen().Fill(0, 0, 24, 79, 'z', 0x1E);
  const std::string before = rt.console().screen().Save(0, 0, 24, 79);
  const int area = rt.work_areas().current_number();
  Start();
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  Press({"Esc"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), before);
  // The calendar has to give back the work area that was current and leave it with no table open.
  EXPECT_EQ(rt.work_areas().current_number(), area);
  EXPECT_FALSE(rt.work_areas().current().used());
  EXPECT_TRUE(rt.switches().deleted);
}

TEST_F(CalendarScreenTest, IndexRebuildWhileAnotherUserHasTheTableOpenLeavesTheCalendar) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  std::filesystem::remove("APPTUSER.NTX");
  ::hal::testing::OtherUser other([](Runtime& rt) { return rt.work_areas().area(1).Use("APPT.DBF"); });
  // Start may only come once the child has the table open; without this wait the rebuild could get
  // in first.
  ASSERT_TRUE(other.Ready());
  Start();
  EXPECT_TRUE(Shows("The appointment indexes are missing and another"));
  Press({"Enter"});
  EXPECT_TRUE(harness.finished());
  EXPECT_FALSE(rt.work_areas().current().used());
  EXPECT_TRUE(other.Release());
  Start();  // once the other user has gone, the indexes are rebuilt
  EXPECT_TRUE(Shows("ALICE    09:00 - 10:00 Dentist"));
  EXPECT_TRUE(::hal::testing::TempCwd::Exists("APPTUSER.NTX"));
}

TEST_F(CalendarScreenTest, DirectorySettingThatLeadsNowhereIsSaidAndLeft) {
  settings.appt_dir = cwd.path() + "/missing/";
  Start();
  EXPECT_TRUE(Shows("The appointment files cannot be opened or created:"));
  Press({"Enter"});
  EXPECT_TRUE(harness.finished());
  EXPECT_FALSE(rt.work_areas().current().used());
}

TEST_F(CalendarScreenTest, GridPlacedBySettings) {
  settings.top = 2;
  settings.left = 50;
  Start();
  // Everything moves with the two settings: the weekday names are on row 2 + 3 from column 50 + 1,
  // the first week is on row 2 + 5, and Saturday is at 51 + 18 = 69.
  EXPECT_EQ(harness.Text(5, 51, 20), "Su Mo Tu We Th Fr Sa");
  EXPECT_EQ(harness.Text(7, 69, 2), " 1");
  EXPECT_TRUE(Blinks(8, 51));
}

}  // namespace
}  // namespace hal::calendar
