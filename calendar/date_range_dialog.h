// GRAB_DATES: the dialog that asks for the first and last date of a range
// to print or delete.
#ifndef HALDOR_CALENDAR_DATE_RANGE_DIALOG_H_
#define HALDOR_CALENDAR_DATE_RANGE_DIALOG_H_

#include <string_view>

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// GRAB_DATES(word): both dates start as context.tdate; the ending date must
// not lie before the starting one. Stores them in context.start and
// context.endx and returns true, or returns false on Esc (nothing stored).
// `word` is "Print" or "Delete", put before " appointments" in the title.
bool AskDateRange(Runtime& rt, CalendarContext& context, std::string_view word);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_DATE_RANGE_DIALOG_H_
