// The rules of a recurring appointment and the dates they give: every
// week, every other week, the same day of every month, every day, the same
// weekday occurrence of every month (the 3rd Monday), every weekday.
#ifndef HALDOR_CALENDAR_RECURRENCE_RULES_H_
#define HALDOR_CALENDAR_RECURRENCE_RULES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace hal::calendar {

enum class RecurrenceRule {
  kWeekly = 1,        // Every Monday
  kFortnightly = 2,   // Every other Monday
  kMonthDay = 3,      // Every 15th of the month
  kDaily = 4,         // Every day
  kMonthWeekday = 5,  // Every 3rd Monday
  kWeekdays = 6,      // Every weekday (offered Monday to Friday only)
};

// APPT_DOM(date): which occurrence of its weekday the date is within its
// month, 1 for days 1-7 ... 5 for days 29-31.
int WeekdayOccurrence(int32_t date);

// APPT_CDATE(n): n with its English ordinal suffix: 1st, 2nd, 3rd, 4th,
// 11th, 12th, 13th, 21st, 22nd, 23rd, 31st.
std::string Ordinal(int n);

// The rule list offered for a series starting on `date`: six entries on
// Monday to Friday, five (no "Every weekday") at weekends.
std::vector<std::string> RecurrenceChoices(int32_t date);

// One step of a series as it is generated: a date to add, or a month that
// has no such weekday occurrence ("There is no 5th Friday in May").
struct SeriesStep {
  int32_t date = 0;           // 0 for a skipped month
  std::string skipped_month;  // the month's name when skipped
};

// The steps of the series of `rule` from `first` to `last` (inclusive),
// in order, the first date itself first. "Every 31st of the month" keeps
// the series' own day number, taking each month's last day where it does
// not exist. Stops after `limit` dates.
std::vector<SeriesStep> SeriesSteps(RecurrenceRule rule, int32_t first, int32_t last, size_t limit);

// "There is no " + the ordinal + " " + the weekday + " in " + the month.
std::string NoOccurrenceMessage(int32_t first, const std::string& month);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_RECURRENCE_RULES_H_
