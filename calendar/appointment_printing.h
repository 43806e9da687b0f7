// The calendar's P key: the week grid or the list of a range of dates.
#ifndef HALDOR_CALENDAR_APPOINTMENT_PRINTING_H_
#define HALDOR_CALENDAR_APPOINTMENT_PRINTING_H_

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// P: "File is currently empty" for a table without records; otherwise asks
// "Print for week or selected dates" and prints the week grid of
// context.tdate or, after GRAB_DATES("Print"), the range list.
void PrintAppointments(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_PRINTING_H_
