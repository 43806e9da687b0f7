/*
 * Asks what to print and hands the calendar context to the printer for a week or for a range of
 * dates, after turning away an empty table.
 */
#include "calendar/appointment_printing.h"

#include "calendar/appointment_store.h"
#include "calendar/date_range_dialog.h"
#include "calendar/range_list_print.h"
#include "calendar/week_grid_print.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no_buttons.h"

namespace hal::calendar {

void PrintAppointments(Runtime& rt, CalendarContext& c) {
  if (c.store->area().LastRec() == 0) {
    ui::ShowMessage(rt, {"File is currently empty"});
    return;
  }
  ui::AskWithButtonsOptions choice;
  choice.top = 12;
  choice.yes_text = " Week ";
  choice.no_text = " Selected dates ";
  const bool week = ui::AskWithButtons(rt, "Print for week or selected dates", choice);
  // The answer is a plain yes or no, so Esc shows only in the last key and must be checked before
  // the answer is used.
  if (rt.console().keyboard().last_key() == key::kEsc) return;
  if (week) {
    PrintWeekGrid(rt, c);
  } else if (AskDateRange(rt, c, "Print")) {
    PrintRangeList(rt, c);
  }
}

}  // namespace hal::calendar
