// NOCONFLICT: the test that keeps one person's appointments on one day
// from overlapping.
#ifndef HALDOR_CALENDAR_APPOINTMENT_CONFLICT_H_
#define HALDOR_CALENDAR_APPOINTMENT_CONFLICT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/appointment_store.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// What is tested: the times of a new appointment (adding) or of the
// store's current record as it would become (editing or moving, where that
// record itself does not count).
struct ConflictCheck {
  bool adding = true;
  int32_t date = 0;
  std::string_view user;
  std::string_view start;
  std::string_view end;
  bool name_date = false;  // the refusal names the date (recurring series)
};

// Whether any of `others` (one user's appointments of one day) overlaps
// start..end (TimesOverlap), leaving out record `own` (0: none).
bool AnyOverlap(const std::vector<AppointmentStore::Numbered>& others, uint32_t own, std::string_view start,
                std::string_view end);

// "This appointment creates a conflict", " on " and the date when asked,
// " and thus cannot be added".
std::string ConflictMessage(int32_t date, bool name_date);

// NOCONFLICT(mode, date, user [, flag]): true when the times do not
// overlap another appointment of exactly that user on that date; else
// shows ConflictMessage() in the error box and returns false. The store's
// order and record pointer are as before.
bool NoConflict(Runtime& rt, AppointmentStore& store, const ConflictCheck& check);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_CONFLICT_H_
