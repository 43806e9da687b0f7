// iCalendar (RFC 5545) files written with libical: a VCALENDAR of VEVENTs,
// each with DTSTART in UTC (converted from the machine's time zone), DTEND
// when the event has an end, SUMMARY, DESCRIPTION and X-HALDOR-USER; and
// of VTODOs with SUMMARY, CATEGORIES, PRIORITY (and X-HALDOR-PRIORITY, the
// to-do list's own number), DUE, STATUS and DESCRIPTION.
#ifndef HALDOR_EXCHANGE_ICAL_WRITER_H_
#define HALDOR_EXCHANGE_ICAL_WRITER_H_

#include <string>
#include <vector>

#include "exchange/calendar_event.h"
#include "exchange/calendar_todo.h"

namespace hal {

// The calendar text of `events` and `todos` (CR LF line ends, folded by
// libical). An event without a start time is written as a whole day
// (DTSTART;VALUE=DATE). `stamp` is the DTSTAMP, seconds since the epoch.
std::string WriteIcalendar(const std::vector<CalendarEvent>& events, const std::vector<CalendarTodo>& todos,
                           long long stamp);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_ICAL_WRITER_H_
