/*
 * Decides whether a proposed time span clashes with a user's other appointments of one day, and
 * tells the user if so. NoConflict fetches that day's records from the store, AnyOverlap goes
 * through them up to the first clash, and ConflictMessage words the refusal.
 */
#include "calendar/appointment_conflict.h"

#include "calendar/appointment_times.h"
#include "runtime/core/date.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/error_box.h"

namespace hal::calendar {

bool AnyOverlap(const std::vector<AppointmentStore::Numbered>& others, uint32_t own, std::string_view start,
                std::string_view end) {
  for (const AppointmentStore::Numbered& other : others) {
    if (other.recno == own) continue;
    if (TimesOverlap(start, end, other.appointment.time, other.appointment.end_time)) return true;
  }
  return false;
}

std::string ConflictMessage(int32_t date, bool name_date) {
  std::string message = "This appointment creates a conflict";
  if (name_date) message += " on " + DateToText(date);
  return message + " and thus cannot be added";
}

bool NoConflict(Runtime& rt, AppointmentStore& store, const ConflictCheck& check) {
  // Record 0 excludes nothing, so an addition is compared with the whole day.
  const uint32_t own = check.adding ? 0 : store.area().recno();
  if (!AnyOverlap(store.UserDay(check.user, check.date), own, check.start, check.end)) return true;
  ui::ShowErrorBox(rt, ConflictMessage(check.date, check.name_date));
  return false;
}

}  // namespace hal::calendar
