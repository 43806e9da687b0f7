/*
 * Works out the dates of a recurring appointment and the texts that describe its rules.
 * SeriesSteps starts at the first date and steps by the chosen rule until it passes the last date
 * or reaches the limit. Rules tied to a month take their day number, or weekday and occurrence,
 * from the first date throughout, so a short month does not shift the dates after it.
 */
#include "calendar/recurrence_rules.h"

#include <algorithm>

#include "calendar/month_step.h"
#include "runtime/core/date.h"

namespace hal::calendar {

namespace {

// The same day number as `day` in the month after the one `date` lies in,
// or that month's last day.
int32_t MonthDayAfter(int32_t date, int day) {
  CivilDate d = FromDayNumber(date);
  if (++d.month > 12) {
    d.month = 1;
    ++d.year;
  }
  return DayNumber(d.year, d.month, std::min(day, DaysInMonth(d.year, d.month)));
}

// The `occurrence`-th day of `weekday` in the month `year`/`month`; 0 when
// the month has none.
int32_t NthWeekday(int year, int month, int weekday, int occurrence) {
  // Finds the month's first such weekday, then adds whole weeks. If that is the 5th, a fifth one
  // would be 28 days later, beyond the month's end, and the result is 0.
  int32_t day = DayNumber(year, month, 1);
  while (DayOfWeek(day) != weekday) ++day;
  day += 7 * (occurrence - 1);
  return FromDayNumber(day).month == month ? day : 0;
}

}  // namespace

// Days 1 to 7 are the first of their weekday, 8 to 14 the second: 14 gives 13 / 7 + 1 = 2, and 15
// gives 3.
int WeekdayOccurrence(int32_t date) { return (FromDayNumber(date).day - 1) / 7 + 1; }

std::string Ordinal(int n) {
  const int last_two = n % 100;
  const int last = n % 10;
  const char* suffix = "th";
  // Keeps 11, 12 and 13 at "th", also in 111, while 21 becomes "21st".
  if (last_two < 4 || last_two > 20) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

std::vector<std::string> RecurrenceChoices(int32_t date) {
  const std::string weekday(WeekdayName(date));
  std::vector<std::string> choices = {
      "Every " + weekday,
      "Every other " + weekday,
      "Every " + Ordinal(FromDayNumber(date).day) + " of the month",
      "Every day",
      "Every " + Ordinal(WeekdayOccurrence(date)) + " " + weekday,
  };
  const int dow = DayOfWeek(date);
  // Offered from Monday (2) to Friday (6) only, and added last so that the other choices keep
  // their places.
  if (dow >= 2 && dow <= 6) choices.push_back("Every weekday");
  return choices;
}

std::string NoOccurrenceMessage(int32_t first, const std::string& month) {
  return "There is no " + Ordinal(WeekdayOccurrence(first)) + " " + std::string(WeekdayName(first)) + " in " + month;
}

std::vector<SeriesStep> SeriesSteps(RecurrenceRule rule, int32_t first, int32_t last, size_t limit) {
  std::vector<SeriesStep> steps;
  const int day_number = FromDayNumber(first).day;
  const int weekday = DayOfWeek(first);
  const int occurrence = WeekdayOccurrence(first);
  size_t dates = 0;
  int32_t date = first;
  while (date > 0 && date <= last && dates < limit) {
    steps.push_back({date, ""});
    ++dates;
    switch (rule) {
      case RecurrenceRule::kWeekly: date += 7; break;
      case RecurrenceRule::kFortnightly: date += 14; break;
      // Uses the first date's day number, not the current one: 31 January, then the end of
      // February, then 31 March again.
      case RecurrenceRule::kMonthDay: date = MonthDayAfter(date, day_number); break;
      case RecurrenceRule::kDaily: date += 1; break;
      // Friday is 6 and jumps three days to Monday.
      case RecurrenceRule::kWeekdays: date += DayOfWeek(date) == 6 ? 3 : 1; break;
      case RecurrenceRule::kMonthWeekday: {
        int32_t month = NextMonth(date);
        int32_t next = 0;
        while (month <= last) {
          const CivilDate m = FromDayNumber(month);
          next = NthWeekday(m.year, m.month, weekday, occurrence);
          if (next != 0) break;
          // A month without the occurrence is reported as a step with date 0 and the month's name;
          // it does not count towards the limit.
          steps.push_back({0, std::string(MonthName(m.month))});
          month = MonthDayAfter(month, 1);
        }
        // A date beyond the last one ends the outer loop when no further month qualifies.
        date = next != 0 ? next : last + 1;
        break;
      }
    }
  }
  return steps;
}

}  // namespace hal::calendar
