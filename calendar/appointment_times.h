// The times of appointments: five-character texts "HH:MM" on a 12-hour
// clock (hours 0 to 12, minutes 0 to 59), or the empty time "  :  ". They
// are stored zero-filled ("09:00"), so that ordering them as texts orders
// them in time.
#ifndef HALDOR_CALENDAR_APPOINTMENT_TIMES_H_
#define HALDOR_CALENDAR_APPOINTMENT_TIMES_H_

#include <string>
#include <string_view>

namespace hal::calendar {

// Whether `time` is blank apart from its colon (as a time left empty is).
bool IsEmptyTime(std::string_view time);

// Whether the entry form takes `time`: VAL() of its first two characters at
// most 12 and of those after the colon below 60 (blanks read as 0, so a
// partly typed " 9:  " is 9:00).
bool IsValidTime(std::string_view time);

// `time` zero-filled ("9:5" typed as " 9: 5" becomes "09:05"); the empty
// time as kNoTime; anything else unchanged.
std::string ZeroFilledTime(std::string_view time);

// Whether the appointment from `start` to `end` overlaps the one from
// `other_start` to `other_end`. An empty end time counts as the start time
// (a recurring series stores it so). Both begin at the same time, or each
// starts before the other ends; appointments that only touch (one ends
// when the other starts) do not overlap. Times are compared zero-filled.
bool TimesOverlap(std::string_view start, std::string_view end, std::string_view other_start,
                  std::string_view other_end);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_TIMES_H_
