/*
 * Looks for a text in the appointments and takes the calendar to the one picked. The finder builds
 * display lines that each end in a record number; the picked line alone then leads back to its
 * record, so the layout written and the layout read must agree. The search moves the store's
 * record pointer, which goes back to where it was when nothing is found or picked, and otherwise
 * stays on the find for the notes editor.
 */
#include "calendar/appointment_search.h"

#include <cstdio>
#include <cstdlib>

#include "calendar/appointment_notes.h"
#include "calendar/appointment_store.h"
#include "calendar/calendar_read.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no.h"
#include "ui/dialogs/yes_no_buttons.h"
#include "ui/video/direct_video.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr int kSearchWidth = 20;
constexpr size_t kRecordColumn = 74;  // 0-based start of the record number

}  // namespace

std::vector<std::string> FindAppointments(AppointmentStore& store, std::string_view text, bool in_notes) {
  const std::string wanted = AsciiUpper(TrimTrailingBlanks(text));
  std::vector<std::string> finds;
  WorkArea& table = store.area();
  // The store opens with the date index as its order, so the walk runs from the earliest date and
  // the twelve finds kept are the earliest.
  for (table.GoTop(); !table.eof() && finds.size() < kMaxFinds; table.Skip()) {
    const std::string haystack = AsciiUpper(table.GetField(in_notes ? "COMMENTS" : "BRIEF").text());
    if (haystack.find(wanted) == std::string::npos) continue;
    char number[8];
    std::snprintf(number, sizeof number, "%6u", static_cast<unsigned>(table.recno()));
    // The fields go in untrimmed: their fixed widths make the number start at kRecordColumn, where
    // FindRecord reads it.
    finds.push_back(DateToText(table.GetField("DATE").day()) + "  " + table.GetField("TIME").text() + " - " +
                    table.GetField("ENDTIME").text() + " " + table.GetField("BRIEF").text() + number);
  }
  return finds;
}

uint32_t FindRecord(std::string_view line) {
  // A line of 74 characters or fewer has no number. Otherwise the tail is read as decimal with
  // leading blanks skipped: "    42" gives 42.
  if (line.size() <= kRecordColumn) return 0;
  return static_cast<uint32_t>(std::strtoul(std::string(line.substr(kRecordColumn)).c_str(), nullptr, 10));
}

void SearchAppointments(Runtime& rt, CalendarContext& c) {
  Console& console = rt.console();
  ScreenBuffer& screen = console.screen();
  AppointmentStore& store = *c.store;
  ui::AskWithButtonsOptions where;
  where.top = 12;
  where.yes_text = " Descriptions ";
  where.no_text = " Notes ";
  const bool descriptions = ui::AskWithButtons(rt, "Search through descriptions or notes?", where);
  if (console.keyboard().last_key() == key::kEsc) return;

  MemvarStore& vars = rt.memvars();
  MemvarStore::Frame frame(vars, "APPT_SRCH");
  vars.DeclarePrivate("MSEARCH");
  // Twenty blanks fill columns 40 to 59, inside the box that ends at column 61.
  vars.Assign("MSEARCH", Value::Chars(std::string(kSearchWidth, ' ')));
  const std::string color = console.SetColor("+W/RB");
  const std::string box = ui::OpenShadowBox(rt, 11, 18, 13, 61, 2);
  console.Say(12, 20, "Text to search for:");
  DeclareGet(rt, 12, 40, "MSEARCH");
  const int cursor_end = ui::CursorEndLine(screen);
  const bool read = ReadWithCalendarCursor(rt, c);
  ui::CloseShadowBox(rt, box);
  console.SetColor(color);
  const Value* entered = vars.Find("MSEARCH");
  const std::string text(entered != nullptr && entered->is_text() ? TrimTrailingBlanks(entered->text()) : "");
  // A blank text would be found in every record, so it ends the search here.
  if (!read || TrimBlanks(text).empty()) return;

  const uint32_t here = store.area().recno();
  const std::vector<std::string> finds = FindAppointments(store, text, !descriptions);
  if (finds.empty()) {
    store.area().Goto(here);
    ui::ShowMessage(rt, {"No finds"});
    return;
  }
  console.SetColor("+W/R");
  const std::string list_box = ui::OpenShadowBox(rt, 6, 2, 19, 78, 2, "Finds for \"" + text + "\"");
  const int chosen = PickList(rt, 7, 3, 18, 77, finds).Run();
  ui::CloseShadowBox(rt, list_box);
  ui::SetCursorLines(screen, 32, cursor_end);
  console.SetColor(color);
  if (chosen == 0) {
    store.area().Goto(here);
    return;
  }
  // The pick list counts from 1, with 0 for no choice: choice 1 is finds[0].
  const std::string& line = finds[static_cast<size_t>(chosen - 1)];
  store.area().Goto(FindRecord(line));
  c.mdate = store.area().GetField("DATE").day();
  c.redraw = true;
  if (!descriptions && ui::AskYesNo(rt, "View these notes now")) EditAppointmentNotes(rt, store, kNoListRow);
}

}  // namespace hal::calendar
