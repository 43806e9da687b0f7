// The calendar's B key: the table view over one period's appointments
// (this month, the year to date, from today on, this year), where they can
// be edited, added and deleted.
#ifndef HALDOR_CALENDAR_PERIOD_VIEW_H_
#define HALDOR_CALENDAR_PERIOD_VIEW_H_

#include <string>

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// The filter text of period `choice` (1-4) and the message when nothing
// matches. "Current Month's Appointments" is this month of this year;
// "Future Appointments Only" every date from today on.
struct Period {
  std::string filter;
  std::string none;
};
Period PeriodOf(int choice);

// B: offers the periods; for one with appointments runs EDITDB(.T., 6,
// X_FLDS, X_DES, "", "APPT") with deleted records shown, then puts back
// the filter, the record, the hiding of deleted records and the screen.
// Returns true when the table view ran (the grid must be drawn again).
bool BrowsePeriod(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_PERIOD_VIEW_H_
