// VIEWAPPTS: the day list. A window over the bottom half of the screen
// with exactly the appointments of the calendar's day, one per line, and a
// key legend on row 24: A adds, E edits the line in place, D deletes, M
// moves to another date, N edits the notes, Esc leaves. Every change is
// made under the record's lock, tried once; a new or changed appointment
// must not overlap another of the same person on the same day.
#ifndef HALDOR_CALENDAR_DAY_LIST_H_
#define HALDOR_CALENDAR_DAY_LIST_H_

#include <cstdint>
#include <string>

#include "calendar/calendar_context.h"
#include "runtime/widgets/table_browser.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

class AppointmentStore;

// The list's heading over its one column.
std::string DayListHeading();
// The list line of the store's current record: user id, start, end and
// description separated by blanks, then a check mark (CP437 251) when the
// notes hold more than two characters.
std::string DayListLine(AppointmentStore& store);

class DayList {
 public:
  // What the entry form is for.
  enum class Mode { kAdd, kEdit };

  DayList(Runtime& rt, CalendarContext& context);
  DayList(const DayList&) = delete;
  DayList& operator=(const DayList&) = delete;

  // VIEWAPPTS: the list of context.tdate until Esc. On a day without
  // appointments the entry form for a new one opens at once.
  void Run();

  // APPT_UDF(mode, column): the list's key handler; returns a BrowseAction.
  int HandleKey(BrowseMode mode);

  // APPT_HILIT: the current list line again in inverse video.
  void Highlight();

  // APPT_MAINT: the entry form over the current line for `mode`; returns
  // the BrowseAction for the key handler (implemented in
  // appointment_form.cpp).
  int EditAppointment(Mode mode, bool recurring);

  // LOCK_APPT([kill]): deletes the current appointment (`kill`) or moves it
  // to `new_date`, under its lock; then closes the list when the day has no
  // appointment left, else sizes the window to those left. Returns false,
  // with a message, when the lock was refused (appointment_changes.cpp).
  bool ChangeUnderLock(bool kill, int32_t new_date = 0);

  // The move form (key M): asks for the new date and moves the current
  // appointment there unless it would conflict (appointment_changes.cpp).
  void MoveAppointment();

  // NUMAPPTS, BOXTOP, NEWDAY, SAYCOLOR, CUR_ROW, RET_VAL.
  int appointments_when_opened() const { return numappts_; }
  int box_top() const { return boxtop_; }
  bool new_day() const { return newday_; }

 private:
  // The top row of the window for a day of `count` appointments.
  static int BoxTopFor(int count);
  // Whether the current record is one of the day shown (D, E, M and N act
  // only on such a record).
  bool OnShownDay();
  // Closes the list when the day has no appointment left, else fits the
  // window to what is left.
  void FitToDay();
  // Closes the list (once) when the day, not new when the list opened, has
  // no appointment left: other users may have deleted or moved them.
  void CloseIfEmptied();

  Runtime& rt_;
  CalendarContext& c_;
  AppointmentStore& store_;
  int numappts_ = 0;
  int boxtop_ = 16;
  bool newday_ = false;
  std::string say_color_;
  int cur_row_ = 0;
  int ret_val_ = 1;
  bool closing_ = false;  // Esc is queued to close the list
};

// VIEWAPPTS for context.tdate.
void ShowDayList(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_DAY_LIST_H_
