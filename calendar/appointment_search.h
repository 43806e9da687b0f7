// The calendar's S key: a search of every appointment's description or
// notes for a text, its finds in a pick list; the chosen find moves the
// calendar to its date (and, for notes, may open them).
#ifndef HALDOR_CALENDAR_APPOINTMENT_SEARCH_H_
#define HALDOR_CALENDAR_APPOINTMENT_SEARCH_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

class AppointmentStore;

// The most finds one search lists.
inline constexpr size_t kMaxFinds = 12;

// The finds for `text` (compared without regard to case, trailing blanks
// dropped) in the descriptions, or in the notes, from the first date on:
// each "MM/DD/YY  HH:MM - HH:MM description" with the record number
// right-aligned in six columns from position 75. Moves the record pointer.
std::vector<std::string> FindAppointments(AppointmentStore& store, std::string_view text, bool in_notes);

// The record number a find line ends with; 0 when there is none.
uint32_t FindRecord(std::string_view line);

// S: asks where and what to search, lists the finds, and moves
// context.mdate to the chosen one's date (setting context.redraw).
void SearchAppointments(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_SEARCH_H_
