/*
 * Asks for a date range by letting two form fields edit memory variables. START and ENDX are
 * declared private in the dialog's own frame and seeded with tdate; the read fills them, and they
 * reach the context only after it was accepted.
 */
#include "calendar/date_range_dialog.h"

#include <string>

#include "calendar/calendar_read.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

bool AskDateRange(Runtime& rt, CalendarContext& c, std::string_view word) {
  Console& console = rt.console();
  MemvarStore& vars = rt.memvars();
  MemvarStore::Frame frame(vars, "GRAB_DATES");
  vars.DeclarePrivate("START");
  vars.DeclarePrivate("ENDX");
  vars.Assign("START", Value::Date(c.tdate));
  vars.Assign("ENDX", Value::Date(c.tdate));
  const std::string color = console.SetColor("+GR/N");
  const std::string box = ui::OpenShadowBox(rt, 12, 27, 15, 52, 2, std::string(word) + " appointments");
  console.Say(13, 29, "Starting date: ");
  console.Say(14, 29, "Ending date: ");
  DeclareGet(rt, 13, 44, "START");
  // The condition is expression text that refers to the variables by name, so it must change
  // together with the names declared above.
  DeclareGet(rt, 14, 44, "ENDX", "", "endx>=start");
  const bool read = ReadWithCalendarCursor(rt, c);
  ui::CloseShadowBox(rt, box);
  console.SetColor(color);
  if (!read) return false;
  const Value* start = vars.Find("START");
  const Value* endx = vars.Find("ENDX");
  // Both values are checked before either is stored, so a refusal leaves the context's earlier
  // range whole.
  if (start == nullptr || endx == nullptr || !start->is_date() || !endx->is_date()) return false;
  c.start = start->day();
  c.endx = endx->day();
  return true;
}

}  // namespace hal::calendar
