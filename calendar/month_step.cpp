/*
 * Moves day numbers by whole months, splitting a date into its parts and rebuilding it with the
 * day held to the target month's length.
 */
#include "calendar/month_step.h"

#include <algorithm>

#include "runtime/core/date.h"

namespace hal::calendar {

namespace {

int32_t DayInMonth(int year, int month, int day) {
  return DayNumber(year, month, std::min(day, DaysInMonth(year, month)));
}

}  // namespace

int32_t NextMonth(int32_t date) {
  if (date <= 0) return 0;
  const CivilDate d = FromDayNumber(date);
  // December of year 9999 has no following month here and comes back unchanged, so a caller that
  // loops must not count on progress.
  if (d.month == 12) return d.year >= 9999 ? date : DayInMonth(d.year + 1, 1, d.day);
  return DayInMonth(d.year, d.month + 1, d.day);
}

int32_t PreviousMonth(int32_t date) {
  if (date <= 0) return 0;
  const CivilDate d = FromDayNumber(date);
  if (d.month == 1) return d.year <= 1 ? date : DayInMonth(d.year - 1, 12, d.day);
  return DayInMonth(d.year, d.month - 1, d.day);
}

int32_t FirstOfMonth(int32_t date) {
  const CivilDate d = FromDayNumber(date);
  return DayNumber(d.year, d.month, 1);
}

int32_t LastOfMonth(int32_t date) {
  const CivilDate d = FromDayNumber(date);
  return DayNumber(d.year, d.month, DaysInMonth(d.year, d.month));
}

}  // namespace hal::calendar
