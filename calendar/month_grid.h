// CALENDBOX: the calendar's month grid. One month in a double-framed box
// of 13 rows by 22 columns, weeks from Sunday, the days that have
// appointments in inverse video and the highlighted date blinking; it
// notes the cells the calendar's cursor keys move between.
#ifndef HALDOR_CALENDAR_MONTH_GRID_H_
#define HALDOR_CALENDAR_MONTH_GRID_H_

#include <cstdint>
#include <functional>
#include <string>

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// Whether a date has an appointment; empty when days are not looked up.
using AppointmentLookup = std::function<bool(int32_t date)>;

// The heading of the grid: the month name and four-digit year of `date`,
// centred in 14 columns when shorter.
std::string MonthHeading(int32_t date);

// CALENDBOX(using appointments): draws the month of context.mdate at
// (context.top, context.left). The first time (context.first_loop) it
// draws the frame with the weekday header "Su Mo Tu We Th Fr Sa" on row
// top+3 and keeps it in context.grid_frame; later calls put that frame
// back. Day d lies on row top+5+w (w the week of the month, from 0) at
// column left + 3 x (weekday - 1) + 1, Sunday first; days of the following
// month fill the grid to row top+11. Sets the cells of the first and last
// day, of mdate and of today (when drawn), last_day, and found_one (mdate
// has an appointment). Leaves the colour setting at the main colour.
void DrawMonthGrid(Runtime& rt, CalendarContext& context, const AppointmentLookup& has_appointments);

// A day number as the grid shows it: two characters, right-aligned.
std::string DayNumberText(int32_t date);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_MONTH_GRID_H_
