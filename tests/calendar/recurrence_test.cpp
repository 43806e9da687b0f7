/*
 * Checks repeating appointments at two levels. The first tests call the rule functions with plain
 * day numbers and compare ordinals, menu choices and generated dates with tables of expected text.
 * The others drive the calendar screens through CalendarDesk: they store appointments, press keys
 * as a user would, then look at both the screen and the stored rows. The key sequences depend on
 * the order of the rule list, which the choices test pins down, and on a today fixed at Monday
 * 08/03/26.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/recurrence_rules.h"
#include "calendar/recurring_series.h"
#include "runtime/core/date.h"
#include "tests/calendar/calendar_desk.h"

namespace hal::calendar {
namespace {

using Rows = std::vector<std::string>;

int32_t D(int y, int m, int d) { return DayNumber(y, m, d); }

// A step whose date is 0 stands for a month without the wanted day. It stays in the output as "no
// February", so a case table checks the skipped months and their place in the series as well as
// the dates.
std::vector<std::string> Dates(const std::vector<SeriesStep>& steps) {
  std::vector<std::string> out;
  for (const SeriesStep& s : steps) out.push_back(s.date != 0 ? DateToText(s.date) : "no " + s.skipped_month);
  return out;
}

TEST(RecurrenceRulesTest, Ordinals) {
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3; from 21 on the last digit decides
  // again, except that 24 and 30 fall back to "th".
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
                                               {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
                                               {24, "24th"}, {30, "30th"}, {31, "31st"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Ordinal(n), text);
}

TEST(RecurrenceRulesTest, WeekdayOccurrence) {
  // The pairs sit on both sides of each change: days 1 to 7 hold the first of any weekday, 8 to 14
  // the second, and 29 is already a fifth.
  const std::pair<int, int> cases[] = {{1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {21, 3}, {22, 4}, {28, 4}, {29, 5}};
  for (const auto& [day, occurrence] : cases) EXPECT_EQ(WeekdayOccurrence(D(2026, 8, day)), occurrence) << day;
}

TEST(RecurrenceRulesTest, ChoicesOnWeekdaysAndWeekends) {
  // The order counts as much as the texts, since the screen tests below reach a rule by pressing
  // Down a fixed number of times. "Every weekday" comes last, so a Saturday or Sunday can go
  // without it and the other five keep their places.
  EXPECT_EQ(RecurrenceChoices(D(2026, 8, 17)), (Rows{"Every Monday", "Every other Monday", "Every 17th of the month",
                                                     "Every day", "Every 3rd Monday", "Every weekday"}));
  EXPECT_EQ(RecurrenceChoices(D(2026, 8, 1)), (Rows{"Every Saturday", "Every other Saturday", "Every 1st of the month",
                                                    "Every day", "Every 1st Saturday"}));
  EXPECT_EQ(RecurrenceChoices(D(2026, 8, 2)).size(), 5u);
}

TEST(RecurrenceRulesTest, SeriesDates) {
  struct Case {
    RecurrenceRule rule;
    int32_t first, last;
    Rows dates;
  };
  const Case cases[] = {
      {RecurrenceRule::kWeekly, D(2026, 8, 3), D(2026, 8, 24), {"08/03/26", "08/10/26", "08/17/26", "08/24/26"}},
      {RecurrenceRule::kFortnightly, D(2026, 8, 3), D(2026, 8, 30), {"08/03/26", "08/17/26"}},
      {RecurrenceRule::kDaily, D(2026, 8, 30), D(2026, 9, 1), {"08/30/26", "08/31/26", "09/01/26"}},
      // The 31st keeps its own day number, clamped to shorter months.
      {RecurrenceRule::kMonthDay,
       D(2026, 1, 31),
       D(2026, 5, 31),
       {"01/31/26", "02/28/26", "03/31/26", "04/30/26", "05/31/26"}},
      {RecurrenceRule::kMonthDay, D(2024, 1, 31), D(2024, 3, 1), {"01/31/24", "02/29/24"}},
      // A fifth Friday skips the months that have none.
      {RecurrenceRule::kMonthWeekday,
       D(2026, 1, 30),
       D(2026, 7, 31),
       {"01/30/26", "no February", "no March", "no April", "05/29/26", "no June", "07/31/26"}},
      {RecurrenceRule::kMonthWeekday, D(2026, 8, 17), D(2026, 10, 31), {"08/17/26", "09/21/26", "10/19/26"}},
      // From a leap day: the 29th of the months after, and the next fifth Tuesday.
      {RecurrenceRule::kMonthDay, D(2028, 2, 29), D(2028, 4, 30), {"02/29/28", "03/29/28", "04/29/28"}},
      {RecurrenceRule::kMonthWeekday, D(2028, 2, 29), D(2028, 5, 31), {"02/29/28", "no March", "no April", "05/30/28"}},
      {RecurrenceRule::kDaily, D(2028, 2, 28), D(2028, 3, 1), {"02/28/28", "02/29/28", "03/01/28"}},
      // Every weekday: Friday goes on with Monday.
      {RecurrenceRule::kWeekdays, D(2026, 8, 6), D(2026, 8, 11), {"08/06/26", "08/07/26", "08/10/26", "08/11/26"}},
      // An ending date equal to the day: the day alone.
      {RecurrenceRule::kWeekly, D(2026, 8, 3), D(2026, 8, 3), {"08/03/26"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dates(SeriesSteps(c.rule, c.first, c.last, 100)), c.dates) << DateToText(c.first);
  }
  // The last argument caps the number of steps: decades of days stop at 10. The cases above pass
  // 100, which none of them reaches.
  EXPECT_EQ(SeriesSteps(RecurrenceRule::kDaily, D(2026, 1, 1), D(2099, 1, 1), 10).size(), 10u);
  EXPECT_EQ(NoOccurrenceMessage(D(2026, 1, 30), "February"), "There is no 5th Friday in February");
}

class RecurringSeriesTest : public testing::CalendarDesk {
 protected:
  RecurringSeriesTest() { SetToday(2026, 8, 3); }  // a Monday
  // Opens today's list (which holds BOB's call) and enters ALICE's standup with R.
  void EnterStandup() {
    // Callers add BOB's call first, so that today has a list to open. The four digits of a time
    // fill their field and move on by themselves, while the shorter ALICE needs Enter.
    Start();
    Press({"Enter", "R", "'ALICE", "Enter", "'0800", "'0830", "'Standup", "Ctrl-W"});
  }
  std::vector<std::string> Alice() {
    std::vector<std::string> rows;
    for (const std::string& r : Stored()) {
      // A stored row reads "ALICE 08/03/26 08:00-...", so the date is the eight characters after
      // the name and its blank. Every row of ALICE counts, whatever its text.
      if (r.starts_with("ALICE")) rows.push_back(r.substr(6, 8));
    }
    return rows;
  }
};

TEST_F(RecurringSeriesTest, EveryWeekdayForElevenDaysAddsTen) {
  Add("BOB", Today(), "09:00", "09:30", "Call");
  EnterStandup();
  EXPECT_TRUE(Shows("Recurring Appointment"));
  EXPECT_TRUE(Shows("Every 1st Monday"));
  EXPECT_TRUE(Shows("Every weekday"));
  // Five times Down goes from the first rule to the sixth, "Every weekday". From the 3rd to the
  // 14th there are twelve days, and the weekend of the 8th and 9th leaves ten.
  Press({"Down", "Down", "Down", "Down", "Down", "Enter"});
  EXPECT_TRUE(Shows("Ending date:08/03/26"));
  Press({"'081426"});
  EXPECT_EQ(Alice(), (Rows{"08/03/26", "08/04/26", "08/05/26", "08/06/26", "08/07/26", "08/10/26", "08/11/26",
                           "08/12/26", "08/13/26", "08/14/26"}));
  EXPECT_TRUE(Shows("ALICE    08:00 08:30 Standup"));  // the list shows today's
  Press({"Esc"});
  EXPECT_EQ(harness.Attr(6, 23), 0x70);  // Friday 7 is marked after the redraw
}

TEST_F(RecurringSeriesTest, ConflictingDatesAreSkippedTheFirstOneToo) {
  Add("BOB", Today(), "09:00", "09:30", "Call");
  Add("ALICE", Today(), "08:15", "08:45", "Early");
  Add("ALICE", Today() + 7, "08:15", "08:45", "Early");
  EnterStandup();
  Press({"Enter", "'082426"});  // every Monday up to the 24th
  // 08:00-08:30 overlaps the stored 08:15-08:45. Each conflict shows its own message in date order
  // and waits for Enter before the series goes on.
  EXPECT_TRUE(Shows("This appointment creates a conflict on 08/03/26 and thus cannot be added"));
  Press({"Enter"});
  EXPECT_TRUE(Shows("This appointment creates a conflict on 08/10/26 and thus cannot be added"));
  Press({"Enter"});
  const Rows alice = Alice();
  EXPECT_EQ(alice, (Rows{"08/03/26", "08/10/26", "08/17/26", "08/24/26"}));  // two of them were there already
  // BOB's call, the two Early rows and the standups of the 17th and 24th make five, so nothing was
  // stored on the two conflicting days.
  EXPECT_EQ(Stored().size(), 5u);
}

TEST_F(RecurringSeriesTest, EscOnTheRuleListAddsNothingAndAnEmptyEndStaysEmpty) {
  Add("BOB", Today(), "09:00", "09:30", "Call");
  Start();
  Press({"Enter", "R", "'ALICE", "Enter", "'0800", "Enter", "'Standup", "Ctrl-W", "Esc"});
  // Leaving the rule list drops the whole entry, the first day included, unlike Esc at the ending
  // date further down, which keeps that day.
  EXPECT_EQ(Alice(), Rows{});
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));  // Esc there leaves the list too
  Press(
      {"Enter", "R", "'ALICE", "Enter", "'0800", "Enter", "'Standup", "Ctrl-W", "Enter", "Esc"});  // Esc: the day alone
  EXPECT_EQ(Stored(), (Rows{"ALICE 08/03/26 08:00-  :   Standup", "BOB 08/03/26 09:00-09:30 Call"}));
}

TEST_F(RecurringSeriesTest, LongSeriesAsksFirst) {
  Add("BOB", Today(), "09:00", "09:30", "Call");
  EnterStandup();
  // Three times Down picks "Every day". 08/03/26 to 08/04/27 is 366 days apart, and with both ends
  // counted the series has 367 appointments. Answering N stores none of them, not even today's.
  Press({"Down", "Down", "Down", "Enter", "'080427"});  // every day for a year and two days
  EXPECT_TRUE(Shows("This series adds 367 appointments up to 08/04/27"));
  Press({"N"});
  EXPECT_EQ(Alice(), Rows{});
}

}  // namespace
}  // namespace hal::calendar
