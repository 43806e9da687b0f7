// POPDT: the appointment calendar. A month grid on the left, a panel of
// the calendar's keys on the right and, below them, the appointments of
// the highlighted day. The cursor keys move the highlight by day and week,
// PgUp and PgDn by month, Home and End to the month's first and last day,
// C to today; Enter opens the day's list; Esc leaves.
#ifndef HALDOR_CALENDAR_CALENDAR_SCREEN_H_
#define HALDOR_CALENDAR_CALENDAR_SCREEN_H_

#include "calendar/calendar_context.h"
#include "calendar/calendar_settings.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// The messages shown when the calendar cannot open its files.
inline constexpr const char* kIndexesBusyLines[] = {"The appointment indexes are missing and another",
                                                    "user has the appointment file open. They can be",
                                                    "rebuilt once nobody else uses the calendar."};
inline constexpr const char* kTableBusyLine = "The appointment file is in use by another user.";
inline constexpr const char* kCannotOpenLine = "The appointment files cannot be opened or created:";

// POPDT: runs the calendar until Esc. Creates the appointment files on
// first use, switches on the hiding of deleted records (it stays on), and
// on return has put back the screen, the colour setting, the cursor's
// position and shape and the selected work area; the appointment table is
// closed. When the files cannot be opened it says why and returns.
void ShowCalendar(Runtime& rt, const CalendarSettings& settings);

// APPT_SHOW: the preview of context.mdate's appointments in a box on rows
// 15-23, at most seven lines, " More " on the bottom border when the day
// has more; without appointments (context.found_one false) the saved
// preview area is put back instead.
void ShowDayPreview(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_CALENDAR_SCREEN_H_
