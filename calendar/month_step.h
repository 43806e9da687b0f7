// Steps of a month in the calendar: the same day number in the month after
// or before, or that month's last day when the number does not exist
// there.
#ifndef HALDOR_CALENDAR_MONTH_STEP_H_
#define HALDOR_CALENDAR_MONTH_STEP_H_

#include <cstdint>

namespace hal::calendar {

// NEXTMONTH(date): the same day number in the following month (December
// goes to January of the next year), or that month's last day: 31 January
// gives the last day of February. The blank date stays blank.
int32_t NextMonth(int32_t date);

// The calendar's PgUp: the same day number one month earlier (January goes
// to December of the year before), or that month's last day: 31 March gives
// the last day of February. The blank date stays blank.
int32_t PreviousMonth(int32_t date);

// The first and the last day of the month `date` lies in.
int32_t FirstOfMonth(int32_t date);
int32_t LastOfMonth(int32_t date);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_MONTH_STEP_H_
