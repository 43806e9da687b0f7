/*
 * Deletes all appointments in a date range in two passes over the date-ordered table. The first
 * pass counts them for the question to the user; the second returns to the first record and
 * deletes under lock. Both passes end at the first record outside the range.
 */
#include "calendar/range_deletion.h"

#include <string>

#include "calendar/appointment_store.h"
#include "calendar/date_range_dialog.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no.h"

namespace hal::calendar {

namespace {

bool InRange(WorkArea& table, const CalendarContext& c) {
  if (table.eof()) return false;
  const int32_t date = table.GetField("DATE").day();
  return date >= c.start && date <= c.endx;
}

}  // namespace

void DeleteAppointmentRange(Runtime& rt, CalendarContext& c) {
  AppointmentStore& store = *c.store;
  WorkArea& table = store.area();
  if (table.LastRec() == 0) {
    ui::ShowMessage(rt, {"File is currently empty"});
    return;
  }
  if (!AskDateRange(rt, c, "Delete")) return;
  const bool softseek = rt.switches().softseek;
  rt.switches().softseek = true;
  const bool exact = rt.switches().exact;
  rt.switches().exact = false;
  // With softseek on, a start date without appointments lands on the next later one instead of at
  // the end of the file. Both switches are global and are put back at once.
  table.cursor().Seek(Value::Chars(DateToSortable(c.start)));
  rt.switches().exact = exact;
  rt.switches().softseek = softseek;
  if (table.eof()) return;
  const uint32_t first = table.recno();
  int count = 0;
  for (; InRange(table, c); table.Skip()) ++count;
  const std::string between = DateToText(c.start) + " and " + DateToText(c.endx);
  if (count == 0) {
    ui::ShowMessage(rt, {"No appointments fall within the dates " + between});
    return;
  }
  ui::AskYesNoOptions question;
  question.second_line = "Do you want to continue";
  if (!ui::AskYesNo(rt, "You are about to delete " + std::to_string(count) + " appointments between " + between,
                    question)) {
    return;
  }
  table.Goto(first);
  while (InRange(table, c)) {
    if (!table.changes().Lock()) break;
    const uint32_t recno = table.recno();
    table.Goto(recno);  // as it is now, under the lock
    // Checked again because the record may have been deleted or moved to another date between the
    // count and the lock.
    if (!table.cursor().deleted() && InRange(table, c)) table.changes().Delete();
    table.Goto(recno);
    table.Skip();
  }
  // A completed pass ends outside the range, so a record still inside it means that a lock was
  // refused.
  const bool stopped = InRange(table, c);
  const int32_t stopped_at = stopped ? table.GetField("DATE").day() : 0;
  table.changes().Unlock();
  if (stopped) ui::ShowMessage(rt, {"Only deleted appointments up to " + DateToText(stopped_at)});
  c.redraw = true;
}

}  // namespace hal::calendar
