// READ in the calendar's dialogs: the GETs declared so far are read with
// the cursor in the calendar's shape (scan lines 0 to CURSBOTTOM) and the
// cursor hidden again afterwards.
#ifndef HALDOR_CALENDAR_CALENDAR_READ_H_
#define HALDOR_CALENDAR_CALENDAR_READ_H_

#include "calendar/calendar_context.h"
#include "runtime/runtime.h"

namespace hal::calendar {

// Reads the pending GETs (FormReader::Read()) with the cursor shown as
// CURSBOTTOM says, then hides it keeping its end line. Returns whether the
// READ was accepted (false after Esc).
bool ReadWithCalendarCursor(Runtime& rt, const CalendarContext& c);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_CALENDAR_READ_H_
