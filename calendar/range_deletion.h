// The calendar's D key: every appointment between two dates deleted, each
// under its record lock, after the user has seen how many there are.
#ifndef HALDOR_CALENDAR_RANGE_DELETION_H_
#define HALDOR_CALENDAR_RANGE_DELETION_H_

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// D: asks for the range (GRAB_DATES "Delete"), counts its appointments and,
// when the user agrees, marks them deleted one by one, each locked first
// (tried once). Stops at the first record another user holds and says up
// to which date it deleted. An appointment another user moved out of the
// range meanwhile is left alone. Sets context.redraw; releases every lock
// it took; puts SET SOFTSEEK back as it was.
void DeleteAppointmentRange(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_RANGE_DELETION_H_
