/*
 * Checks the date arithmetic for stepping by months, on day numbers, and then the calendar's
 * functions as called by name through the runtime's function table. A step keeps the day of the
 * month and falls back to the last day where the new month is shorter.
 */
#include "calendar/month_step.h"

#include <gtest/gtest.h>

#include "calendar/calendar_functions.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal::calendar {
namespace {

struct StepCase {
  CivilDate from;
  CivilDate next;
  CivilDate previous;
};

TEST(MonthStepTest, KeepsTheDayNumberOrTakesTheMonthsLastDay) {
  // 31 January goes to 28 February in 1991 but to the 29th in 1992, a leap year; going back, it
  // reaches 31 December of the year before.
  const StepCase cases[] = {
      {{1991, 1, 31}, {1991, 2, 28}, {1990, 12, 31}},  {{1992, 1, 31}, {1992, 2, 29}, {1991, 12, 31}},
      {{1990, 12, 15}, {1991, 1, 15}, {1990, 11, 15}}, {{2026, 10, 31}, {2026, 11, 30}, {2026, 9, 30}},
      {{2026, 3, 31}, {2026, 4, 30}, {2026, 2, 28}},   {{2024, 3, 31}, {2024, 4, 30}, {2024, 2, 29}},
      {{2026, 1, 15}, {2026, 2, 15}, {2025, 12, 15}},
  };
  for (const StepCase& c : cases) {
    const int32_t from = DayNumber(c.from.year, c.from.month, c.from.day);
    EXPECT_EQ(NextMonth(from), DayNumber(c.next.year, c.next.month, c.next.day)) << DateToText(from);
    EXPECT_EQ(PreviousMonth(from), DayNumber(c.previous.year, c.previous.month, c.previous.day)) << DateToText(from);
  }
  // Day number 0 comes back unchanged in both directions.
  EXPECT_EQ(NextMonth(0), 0);
  EXPECT_EQ(PreviousMonth(0), 0);
}

TEST(MonthStepTest, FirstAndLastOfMonth) {
  EXPECT_EQ(FirstOfMonth(DayNumber(2024, 2, 17)), DayNumber(2024, 2, 1));
  EXPECT_EQ(LastOfMonth(DayNumber(2024, 2, 17)), DayNumber(2024, 2, 29));
  // December is the case where the following month lies in another year.
  EXPECT_EQ(LastOfMonth(DayNumber(2026, 12, 1)), DayNumber(2026, 12, 31));
}

TEST(MonthStepTest, CalendarFunctionsAreCallableFromTexts) {
  Runtime rt;
  RegisterCalendarFunctions(rt.functions());
  EXPECT_EQ(CallBuiltin(rt, "NEXTMONTH", {Value::Date(DayNumber(1991, 1, 31))}).day(), DayNumber(1991, 2, 28));
  // The text looks like a date but is not converted to one: an argument of the wrong type raises a
  // fault.
  EXPECT_THROW(CallBuiltin(rt, "NEXTMONTH", {Value::Chars("01/31/91")}), RuntimeFault);
  EXPECT_EQ(CallBuiltin(rt, "APPT_DOM", {Value::Date(DayNumber(2026, 1, 30))}).number(), 5);
  EXPECT_EQ(CallBuiltin(rt, "APPT_CDATE", {Value::Number(22)}).text(), "22nd");
  // A blank date raises a fault too, since it has no day to work from.
  EXPECT_THROW(CallBuiltin(rt, "APPT_DOM", {Value::BlankDate()}), RuntimeFault);
}

}  // namespace
}  // namespace hal::calendar
