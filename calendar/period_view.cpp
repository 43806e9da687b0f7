/*
 * Lets the user browse and change the appointments of a chosen period in the general table view.
 * BrowsePeriod filters the appointment table, checks that something matches and runs the view with
 * the hooks from AppointmentHooks. Those hooks take entries through AskAppointment and change an
 * existing record only after the store has locked it and found it unchanged. The filter, the
 * record position and the deleted switch are shared with the rest of the calendar, so they are set
 * back once the view closes.
 */
#include "calendar/period_view.h"

#include <initializer_list>

#include "calendar/appointment_store.h"
#include "calendar/appointment_times.h"
#include "find/table_view.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/screen_state_guard.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"

namespace hal::calendar {

namespace {

// Value arrays count from 1, hence the increment before each element is stored.
Value Texts(std::initializer_list<const char*> items) {
  Value array = Value::NewArray(items.size());
  size_t k = 0;
  for (const char* item : items) array.array().at(++k) = Value::Chars(item);
  return array;
}

constexpr const char* kNotSaved = "Could not lock record, not saved at this time";
constexpr const char* kChangedMeanwhile = "Another user changed this appointment, not saved";
constexpr const char* kWhoAndDate = "Who and the date must be filled in: the change was not kept";

// What is wrong with an appointment as entered; "" when nothing is.
std::string Problem(const Appointment& a) {
  // Only the first problem found is reported. The end time may be left empty; the start time has
  // no such exception.
  if (TrimBlanks(a.user).empty()) return "Enter whose appointment this is";
  if (a.date == 0) return "Enter the date of the appointment";
  if (!IsValidTime(a.time)) return "The start time must lie between 00:00 and 12:59";
  if (!IsEmptyTime(a.end_time) && !IsValidTime(a.end_time)) {
    return "The end time must be empty or lie between 00:00 and 12:59";
  }
  return "";
}

// The whole appointment in a pop-up form, asked again until it is sound;
// false on Esc.
bool AskAppointment(Runtime& rt, Appointment* a) {
  // The form works on these values, which live outside the loop, so a rejected entry comes back as
  // the user typed it. The caller's appointment stays untouched until everything has passed.
  Value date = Value::Date(a->date);
  Value time = Value::Chars(a->time);
  Value end = Value::Chars(a->end_time);
  Value brief = Value::Chars(FitToWidth(a->brief, kBriefWidth));
  Value user = Value::Chars(FitToWidth(a->user, kUserWidth));
  const ui::PopupFormField fields[] = {{"Date", date, "@D"},
                                       {"Start", time, "##:##"},
                                       {"End", end, "##:##"},
                                       {"Description", brief, ""},
                                       {"Who", user, "@!"}};
  for (;;) {
    if (!ui::RunPopupForm(rt, false, fields)) return false;
    Appointment entered;
    // A value that is no longer a date becomes 0, which Problem reports as a missing date.
    entered.date = date.is_date() ? date.day() : 0;
    entered.time = time.text();
    entered.end_time = end.text();
    entered.brief = std::string(TrimTrailingBlanks(brief.text()));
    entered.user = std::string(TrimTrailingBlanks(user.text()));
    const std::string problem = Problem(entered);
    if (problem.empty()) {
      entered.time = ZeroFilledTime(entered.time);
      entered.end_time = ZeroFilledTime(entered.end_time);
      // The notes are not on the form; without this line the assignment below would wipe them from
      // the caller's appointment.
      entered.notes = a->notes;
      *a = entered;
      return true;
    }
    ui::ShowErrorBox(rt, problem);
  }
}

// Turns a failed lock into its message. True means the caller must stop without writing, and holds
// for every result but kLocked.
bool Refused(Runtime& rt, AppointmentStore::LockResult lock) {
  if (lock == AppointmentStore::LockResult::kLocked) return false;
  ui::ShowErrorBox(rt, lock == AppointmentStore::LockResult::kRefused ? kNotSaved : kChangedMeanwhile);
  return true;
}

// The table view's changes to appointments: under the record's lock, and
// never leaving an appointment without its user or date.
TableViewHooks AppointmentHooks(CalendarContext& c) {
  AppointmentStore& store = *c.store;
  TableViewHooks hooks;
  hooks.edit_record = [&store](Runtime& rt) {
    // Read before the form opens. No lock is held while the user types, so LockUnchanged needs
    // this earlier state to tell whether someone else changed the record in the meantime.
    const Appointment seen = store.Current();
    const bool deleted = store.area().cursor().deleted();
    Appointment edited = seen;
    if (!AskAppointment(rt, &edited)) return false;
    if (Refused(rt, store.LockUnchanged(seen, deleted))) return false;
    store.area().changes().ReplaceFields({{"USERID", Value::Chars(edited.user)},
                                          {"DATE", Value::Date(edited.date)},
                                          {"TIME", Value::Chars(edited.time)},
                                          {"ENDTIME", Value::Chars(edited.end_time)},
                                          {"BRIEF", Value::Chars(edited.brief)}});
    store.Unlock();
    return true;
  };
  hooks.add_record = [&store, &c](Runtime& rt) {
    Appointment added;
    // A new appointment is offered on the date highlighted in the calendar.
    added.date = c.mdate;
    if (!AskAppointment(rt, &added)) return false;
    if (!store.Add(added)) {
      ui::ShowErrorBox(rt, kNotSaved);
      return false;
    }
    return true;
  };
  // Wraps a change whose effect is unknown here: the record is locked, changed and read back, and
  // only then checked. If the user or the date has become empty, those two fields are restored
  // from the earlier copy while the lock is still held.
  hooks.change_record = [&store](Runtime& rt, const std::function<void()>& change) {
    if (store.area().eof()) return false;
    const Appointment seen = store.Current();
    if (Refused(rt, store.LockUnchanged(seen, store.area().cursor().deleted()))) return false;
    change();
    const Appointment now = store.Current();
    if (TrimBlanks(now.user).empty() || now.date == 0) {
      store.area().changes().ReplaceFields({{"USERID", Value::Chars(seen.user)}, {"DATE", Value::Date(seen.date)}});
      store.Unlock();
      ui::ShowErrorBox(rt, kWhoAndDate);
      return false;
    }
    store.Unlock();
    return true;
  };
  return hooks;
}

}  // namespace

// The texts are evaluated against each record: date is the field, date() is today. On 15 March
// 2024 choice 1 covers 1 to 31 March, 2 covers 1 January to 15 March, 3 runs from 15 March without
// an end, and 4 covers all of 2024.
Period PeriodOf(int choice) {
  switch (choice) {
    case 1: return {"month(date)=month(date()).and.year(date)=year(date())", "No appointments for current month"};
    case 2: return {"date<=date().and.year(date)=year(date())", "No Year-to-Date appointments"};
    case 3: return {"date>=date()", "No Future appointments"};
    default: return {"year(date)=year(date())", "No appointments for this year"};
  }
}

bool BrowsePeriod(Runtime& rt, CalendarContext& c) {
  WorkArea& table = c.store->area();
  ScreenStateGuard restore(rt, kScreenImage);
  ui::PickFromArrayOptions options;
  options.title = "Select a Period";
  const int choice = ui::PickFromArray(
      rt,
      Texts({"Current Month's Appointments", "Year-to-Date Appointments   ", "Future Appointments Only    ",
             "All Year's Appointments     ", "Never Mind                  "}),
      8, 20, 14, 60, options);
  // "Never Mind" is the fifth entry and ends here, like any other result outside 1 to 4.
  if (choice < 1 || choice > 4) return false;
  // Remembered before the filter is set, since GoTop and the table view both move the record
  // pointer.
  const uint32_t here = table.recno();
  const Period period = PeriodOf(choice);
  table.cursor().SetFilter(period.filter);
  ScopeGuard clear_filter([&table] { table.cursor().SetFilter(""); });
  table.GoTop();
  // Tested while deleted records are still hidden, so a period holding nothing but deleted
  // appointments counts as empty.
  const bool any = !table.eof();
  bool viewed = false;
  if (!any) {
    ui::ShowMessage(rt, {period.none});
  } else {
    TableViewArgs args;
    args.add_ok = true;
    args.count = Value::Number(6);
    args.fields = Texts({"DATE", "TIME", "ENDTIME", "BRIEF", "COMMENTS", "USERID"});
    args.headings = Texts({"Date", "Start", "End", "Description", "Notes", "Who"});
    args.marker = "APPT";
    rt.switches().deleted = false;
    {
      // Sets the switch to true rather than to its former value, and does so even if the table
      // view throws.
      ScopeGuard deleted_back([&rt] { rt.switches().deleted = true; });
      RunTableView(rt, args, AppointmentHooks(c));
    }
    viewed = true;
  }
  // The filter goes first, so the return to the old record happens in the full table, where that
  // record may lie outside the chosen period.
  clear_filter.Run();
  table.Goto(here);
  return viewed;
}

}  // namespace hal::calendar
