// iCalendar (RFC 5545) files read with libical, after a check of our own
// that names the line of a fault (libical takes month 13 and an END that
// never comes without a word): the VEVENTs as CalendarEvents in the
// machine's time zone, recurring ones expanded.
#ifndef HALDOR_EXCHANGE_ICAL_READER_H_
#define HALDOR_EXCHANGE_ICAL_READER_H_

#include <string>
#include <string_view>
#include <vector>

#include "exchange/calendar_event.h"
#include "exchange/calendar_todo.h"

namespace hal {

struct IcalReadResult {
  std::vector<CalendarEvent> events;  // in the file's order, occurrences in time order
  std::vector<CalendarTodo> todos;    // in the file's order
  // Recurring events whose occurrences went past the window or the cap.
  int series_cut = 0;
  // "" when well-formed, else "line N: ..." (no events are returned then).
  std::string error;
};

// How far a recurring event is expanded: from its first occurrence up to
// the same day two years later, and never more than 1,000 occurrences.
inline constexpr int kRecurrenceYears = 2;
inline constexpr int kMaxOccurrences = 1000;

// Reads the events and to-do items of `text`. Times with a time zone (TZID or UTC) are
// converted to the machine's; floating times are taken as they are; a
// DATE start is a whole-day event. An end on another day than the start
// is dropped (the event keeps its start).
IcalReadResult ReadIcalendar(std::string_view text);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_ICAL_READER_H_
