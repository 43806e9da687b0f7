// LOCK_APPT and the move form of the day list: deleting and moving an
// appointment under its record lock.
#include <string>

#include "calendar/appointment_conflict.h"
#include "calendar/appointment_store.h"
#include "calendar/calendar_read.h"
#include "calendar/day_list.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/error_box.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr const char* kNotLocked = "Could not lock file at this time";
constexpr const char* kChangedMeanwhile = "Another user changed this appointment; it was left as it is";
constexpr const char* kNoDate = "No date entered: the appointment was not moved";

}  // namespace

// With `kill` set the current record is deleted and new_date is not looked at; otherwise only DATE
// is replaced. True means the change was made and the lock released; on false nothing was written
// and the user has been told why.
bool DayList::ChangeUnderLock(bool kill, int32_t new_date) {
  WorkArea& table = store_.area();
  const Appointment seen = store_.Current();
  switch (store_.LockUnchanged(seen)) {
    case AppointmentStore::LockResult::kRefused: ui::ShowErrorBox(rt_, kNotLocked); return false;
    case AppointmentStore::LockResult::kChanged:
      ui::ShowErrorBox(rt_, kChangedMeanwhile);
      // LockUnchanged() has already released the lock in this case, so there is no Unlock(); the
      // list is refitted because the other user's change may have taken the record out of this
      // day.
      FitToDay();
      ret_val_ = kBrowseEnd;
      return false;
    case AppointmentStore::LockResult::kLocked: break;
  }
  if (kill) {
    table.changes().Delete();
  } else {
    table.changes().Replace("DATE", Value::Date(new_date));
  }
  store_.Unlock();
  FitToDay();
  ret_val_ = kBrowseEnd;
  return true;
}

void DayList::MoveAppointment() {
  Console& console = rt_.console();
  MemvarStore& vars = rt_.memvars();
  WorkArea& table = store_.area();
  const Appointment seen = store_.Current();
  const std::string user = table.GetField("USERID").text();

  MemvarStore::Frame frame(vars, "APPT_MOVE");
  for (const char* name : {"MTIME", "MENDTIME", "NEWDATE"}) vars.DeclarePrivate(name);
  vars.Assign("MTIME", Value::Chars(seen.time));
  vars.Assign("MENDTIME", Value::Chars(seen.end_time));
  Highlight();
  console.SetColor("+GR/N");
  vars.Assign("NEWDATE", Value::BlankDate());
  const std::string box = ui::OpenShadowBox(rt_, 21, 26, 23, 53, 2, "Move appointment");
  console.Say(22, 28, "Enter new date:");
  DeclareGet(rt_, 22, 44, "NEWDATE");
  const bool read = ReadWithCalendarCursor(rt_, c_);
  ui::CloseShadowBox(rt_, box);
  if (!read) return;

  const Value* entered = vars.Find("NEWDATE");
  // A missing variable or a value that is no date comes out as day 0, the same number that stands
  // for no date entered.
  const int32_t new_date = entered != nullptr && entered->is_date() ? entered->day() : 0;
  if (new_date == 0) {
    ui::ShowErrorBox(rt_, kNoDate);
    return;
  }
  // The leading false marks the check as not adding, so the record being moved does not conflict
  // with itself. The && keeps the order: a conflict ends the move before a lock is tried, and
  // redraw is set only after the record was changed.
  if (NoConflict(rt_, store_, {false, new_date, user, seen.time, seen.end_time, false}) &&
      ChangeUnderLock(false, new_date)) {
    c_.redraw = true;
  }
}

}  // namespace hal::calendar
