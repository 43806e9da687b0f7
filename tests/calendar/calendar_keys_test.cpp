// The calendar's keys that work on more than one day: S, D and B.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/appointment_search.h"
#include "calendar/period_view.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/calendar/calendar_desk.h"
#include "tests/calendar/other_user.h"

namespace hal::calendar {
namespace {

using Rows = std::vector<std::string>;
using ::hal::testing::OtherUser;

using CalendarKeysTest = testing::CalendarDesk;

// The search ignores case and finds text inside words, so "dent" brings up both Dentist and
// Accident report. Today is 2 August, so 40 and 41 days on are 11 and 12 September; choosing the
// second line has to move the calendar to that month and day.
TEST_F(CalendarKeysTest, SearchListsTheFindsAndMovesToTheChosenDate) {
  Add("ALICE", Today() + 40, "09:00", "10:00", "Dentist", "Bring the card");
  Add("BOB", Today() + 41, "09:00", "10:00", "Accident report");
  Add("CAROL", Today() + 42, "09:00", "10:00", "Lunch");
  Start();
  Press({"S"});
  EXPECT_TRUE(Shows("Search through descriptions or notes?"));
  Press({"Enter", "'dent", "Enter"});
  EXPECT_TRUE(Shows("Finds for \"dent\""));
  EXPECT_EQ(harness.Text(7, 3, 31), "09/11/26  09:00 - 10:00 Dentist");
  EXPECT_EQ(harness.Text(8, 3, 39), "09/12/26  09:00 - 10:00 Accident report");
  EXPECT_FALSE(Shows("Lunch"));
  Press({"Down", "Enter"});
  EXPECT_EQ(harness.Text(1, 11, 14), "September 2026");
  EXPECT_TRUE(Shows("Appointments for 09/12/26"));
}

TEST_F(CalendarKeysTest, SearchOfNotesOpensTheChosenNotes) {
  Add("ALICE", Today() + 1, "09:00", "10:00", "Dentist", "Bring the card");
  Start();
  Press({"S", "N", "'CARD", "Enter"});
  EXPECT_TRUE(Shows("Finds for \"CARD\""));
  Press({"Enter"});
  EXPECT_TRUE(Shows("View these notes now"));
  Press({"Y"});
  EXPECT_TRUE(Shows("Ctrl-W to save, Esc to exit"));
  EXPECT_EQ(harness.Text(17, 1, 14), "Bring the card");
}

// The appointments are added from the latest to the earliest, so the list has to sort them by date
// itself. Rows 7 to 18 hold twelve finds, 3 to 14 August; those of the 15th and 16th are dropped.
TEST_F(CalendarKeysTest, SearchShowsAtMostTwelveEarliestFirstOrSaysNoFinds) {
  for (int i = 14; i >= 1; --i) Add("ALICE", Today() + i, "09:00", "10:00", "Call");
  Start();
  Press({"S", "Enter", "'call", "Enter"});
  EXPECT_EQ(harness.Text(7, 3, 8), "08/03/26");
  EXPECT_EQ(harness.Text(18, 3, 8), "08/14/26");
  EXPECT_FALSE(Shows("08/15/26"));
  Press({"Esc", "S", "Enter", "'nothing", "Enter"});
  EXPECT_TRUE(Shows("No finds"));
}

// Position 75 counts from 1, which is offset 74 in the string. A line too short to reach it gives
// record 0.
TEST(FindLinesTest, RecordNumberStartsAtPositionSeventyFive) {
  const std::string line = std::string(74, 'x') + "    42";
  EXPECT_EQ(FindRecord(line), 42u);
  EXPECT_EQ(FindRecord("short"), 0u);
}

// Both end dates belong to the range. An empty range is treated in two ways: with a later
// appointment in the table a message appears, while a range after the last one leads straight back
// to the options. The softseek switch has to be off again afterwards, since it applies to the
// whole runtime.
TEST_F(CalendarKeysTest, DeleteRangeCountsAsksAndDeletes) {
  Add("ALICE", Today() + 1, "09:00", "10:00", "Monday");
  Add("BOB", Today() + 2, "09:00", "10:00", "Tuesday");
  Add("CAROL", Today() + 9, "09:00", "10:00", "Later");
  Start();
  Press({"D"});
  EXPECT_TRUE(Shows("Delete appointments"));
  Press({"'080326", "'080426"});
  EXPECT_TRUE(Shows("You are about to delete 2 appointments between 08/03/26 and 08/04/26"));
  EXPECT_TRUE(Shows("Do you want to continue"));
  Press({"Y"});
  EXPECT_EQ(Stored(), Rows{"CAROL 08/11/26 09:00-10:00 Later"});
  Press({"D", "'080526", "'080626"});  // nothing in range, a later one exists
  EXPECT_TRUE(Shows("No appointments fall within the dates 08/05/26 and 08/06/26"));
  Press({"Enter", "D", "'090126", "'090226"});  // after the last: nothing happens
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  EXPECT_FALSE(Shows("No appointments fall"));
  EXPECT_FALSE(rt.switches().softseek);
}

TEST_F(CalendarKeysTest, DeleteOnAnEmptyTable) {
  Start();
  Press({"D"});
  EXPECT_TRUE(Shows("File is currently empty"));
}

// Deletion runs in date order and stops at the first record it cannot lock, so CAROL's appointment
// stays although nobody holds it. The message names the date of the record that stopped it, 4
// August, and what was deleted before stays deleted.
TEST_F(CalendarKeysTest, DeleteRangeStopsAtARecordAnotherUserHolds) {
  Add("ALICE", Today() + 1, "09:00", "10:00", "First");
  Add("BOB", Today() + 2, "09:00", "10:00", "Held");
  Add("CAROL", Today() + 3, "09:00", "10:00", "Third");
  OtherUser other([](Runtime& rt) {
    WorkArea& area = rt.work_areas().area(1);
    if (!area.Use("APPT.DBF")) return false;
    area.Goto(2);
    return area.changes().Lock();
  });
  ASSERT_TRUE(other.Ready());
  Start();
  Press({"D", "'080326", "'080526", "Y"});
  EXPECT_TRUE(Shows("Only deleted appointments up to 08/04/26"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), (Rows{"BOB 08/04/26 09:00-10:00 Held", "CAROL 08/05/26 09:00-10:00 Third"}));
  EXPECT_TRUE(other.Release());
  // The calendar released the lock it took on the first record.
  OtherUser after([](Runtime& rt) {
    WorkArea& area = rt.work_areas().area(1);
    if (!area.Use("APPT.DBF")) return false;
    area.Goto(1);
    return area.changes().Lock();
  });
  EXPECT_TRUE(after.Release());
}

// The filters are expression texts with date() left in them, so today is worked out when the
// filter is evaluated, not when the period is chosen.
TEST(PeriodTest, FiltersAndMessages) {
  EXPECT_EQ(PeriodOf(1).filter, "month(date)=month(date()).and.year(date)=year(date())");
  EXPECT_EQ(PeriodOf(3).filter, "date>=date()");
  EXPECT_EQ(PeriodOf(2).none, "No Year-to-Date appointments");
  EXPECT_EQ(PeriodOf(4).none, "No appointments for this year");
}

TEST_F(CalendarKeysTest, PeriodViewShowsThePeriodAndTheGridAfterwards) {
  Add("ALICE", Today() - 400, "09:00", "10:00", "Last year");
  Add("BOB", Today() + 1, "09:00", "10:00", "Tomorrow");
  Add("CAROL", Today() + 365, "09:00", "10:00", "Next year");
  Start();
  Press({"B"});
  EXPECT_TRUE(Shows("Select a Period"));
  Press({"Down", "Down", "Enter", "Enter"});  // from today on; all fields
  EXPECT_TRUE(Shows("[Browse Window]"));
  EXPECT_TRUE(Shows("Tomorrow"));
  EXPECT_TRUE(Shows("Next year"));
  EXPECT_FALSE(Shows("Last year"));
  Press({"D"});  // the table view's own deletion of the current record
  Press({"Enter"});
  Press({"Esc", "Y"});
  // Queues no key and only lets the calendar run on to its next wait.
  Press({});
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  EXPECT_TRUE(rt.switches().deleted);
  // The mask keeps the background bits of the screen attribute, so the check does not depend on
  // the text colour of the day.
  EXPECT_EQ(harness.Attr(6, 11) & 0x70, 0x40);  // Monday 3: its appointment went, the grid shows it at once
}

TEST_F(CalendarKeysTest, PeriodViewEditsOnlyUnderTheLockAndNeverEmptiesWhoOrDate) {
  Add("BOB", Today() + 1, "09:00", "10:00", "Tomorrow");
  Start();
  Press({"B", "Down", "Down", "Enter", "Enter"});  // from today on; all fields
  ASSERT_TRUE(Shows("[Browse Window]"));
  Press({"E"});  // the whole appointment in a form
  EXPECT_TRUE(Shows("Description"));
  // Four Enters pass the date, both times and the description, which leaves the cursor on Who. The
  // later edits use three to stop at the description.
  Press({"Enter", "Enter", "Enter", "Enter", "Ctrl-Y", "Enter"});  // Who emptied
  EXPECT_TRUE(Shows("Enter whose appointment this is"));
  Press({"Enter", "Esc"});
  {
    OtherUser other([](Runtime& rt) {
      WorkArea& area = rt.work_areas().area(1);
      if (!area.Use("APPT.DBF")) return false;
      area.Goto(1);
      return area.changes().Lock();
    });
    // The child must hold the record before the form is saved. Its lock ends with this block, so
    // the same keys that fail here succeed right after it.
    ASSERT_TRUE(other.Ready());
    Press({"E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Doctor", "Enter", "Enter"});
    EXPECT_TRUE(Shows("Could not lock record, not saved at this time"));
    Press({"Enter"});
    EXPECT_EQ(Stored(), Rows{"BOB 08/03/26 09:00-10:00 Tomorrow"});
  }
  Press({"E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Doctor", "Enter", "Enter"});
  EXPECT_EQ(Stored(), Rows{"BOB 08/03/26 09:00-10:00 Doctor"});
  // Ctrl-Y empties the date that the new form offers. Four digits fill a time field and move on
  // without Enter, while the shorter texts need one. The missing date is only reported after the
  // last field, and the other entries are kept while it is filled in.
  Press({"A", "Ctrl-Y", "Enter", "'1100", "'1200", "'Lunch", "Enter", "'CAROL", "Enter"});  // no date
  EXPECT_TRUE(Shows("Enter the date of the appointment"));
  Press({"Enter", "'080526", "Ctrl-W"});
  EXPECT_EQ(Stored(), (Rows{"BOB 08/03/26 09:00-10:00 Doctor", "CAROL 08/05/26 11:00-12:00 Lunch"}));
}

TEST_F(CalendarKeysTest, PeriodWithoutAppointmentsSaysSo) {
  Start();
  Press({"B", "Enter"});
  EXPECT_TRUE(Shows("No appointments for current month"));
  Press({"Enter", "B", "End", "Enter"});  // Never Mind
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
}

}  // namespace
}  // namespace hal::calendar
