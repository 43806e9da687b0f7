// APPTPRINTD and APPT_HEADD: the printed list of the appointments between
// two dates, with their notes when asked, through the one print run to the
// port in _SUPERPRN.
#ifndef HALDOR_CALENDAR_RANGE_LIST_PRINT_H_
#define HALDOR_CALENDAR_RANGE_LIST_PRINT_H_

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// APPTPRINTD: asks whether to include the notes, then prints the
// appointments from context.start to context.endx: a heading on each page
// (a new page before an appointment or a notes line once the printer is
// beyond row 59), two rows down per appointment with "Who" (the user id cut
// to its three columns), date, start, end and description, the notes
// wrapped at 50 characters from column 25. Appointments with neither a
// start time nor a description are left out.
void PrintRangeList(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_RANGE_LIST_PRINT_H_
