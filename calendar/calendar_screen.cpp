/*
 * Runs the calendar from opening its files to putting the screen back. ShowCalendar saves the
 * screen and the selected work area, opens the store, draws the key panel and the month grid, then
 * hands over to RunKeyLoop until Esc. They share one CalendarContext: a key sets mdate and, for a
 * move inside the month, the target cell; after that either the whole grid is drawn again or
 * MoveHighlight repaints two cells. The next pass shows the preview of mdate as found_one says.
 * Date lookups move the store's record pointer, so the preview seeks its day afresh.
 */
#include "calendar/calendar_screen.h"

#include <span>
#include <string>
#include <vector>

#include "calendar/appointment_printing.h"
#include "calendar/appointment_search.h"
#include "calendar/appointment_store.h"
#include "calendar/day_list.h"
#include "calendar/month_grid.h"
#include "calendar/month_step.h"
#include "calendar/period_view.h"
#include "calendar/range_deletion.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_state_guard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/video/direct_video.h"
#include "ui/windows/shadow_box.h"
#include "ui/windows/wait_notice.h"

namespace hal::calendar {

namespace {

constexpr int kHiddenCursor = 32;
// The lines fill rows 16 to 22 of a box with borders on rows 15 and 23; a larger count would write
// over the bottom border.
constexpr int kPreviewLines = 7;
constexpr size_t kMessageWidth = 60;  // a message line that fits its box

// Labels and key names are matched by screen position alone, so a label that moves needs its key
// moved too.
void DrawOptionsPanel(Runtime& rt, const CalendarContext& c) {
  Console& console = rt.console();
  console.SetColor(c.main_color);
  ui::OpenShadowBox(rt, 0, 39, 12, 72, 4);
  struct Text {
    int row, col;
    std::string text;
  };
  const Text texts[] = {
      {1, 45, "move by day"},
      {1, 61, "by week"},
      {2, 51, "move by month"},
      {3, 51, "first/last day"},
      {4, 45, "add/edit"},
      {4, 62, "exit"},
      {5, 45, "Search for text"},
      {6, 45, "Print appointments"},
      {7, 45, "Delete appointments"},
      {8, 45, "Browse thru appts"},
      {9, 45, "Current date: " + DateToText(rt.clock().Today())},
  };
  for (const Text& t : texts) console.Say(t.row, t.col, t.text);
  console.SetColor("+" + c.main_color);
  console.Say(0, 46, " CALENDAR OPTIONS ");
  console.SetColor("I");
  const Text keys[] = {
      {1, 41, "\x1B\x1A"}, {1, 58, "\x18\x19"}, {2, 41, "PgUp/PgDn"}, {3, 41, "Home/End"},
      {4, 41, "\x11\xD9"}, {4, 58, "Esc"},      {5, 41, "S"},         {6, 41, "P"},
      {7, 41, "D"},        {8, 41, "B"},        {9, 41, "C"},
  };
  for (const Text& t : keys) console.Say(t.row, t.col, t.text);
  console.SetColor(c.main_color);
}

// The two cells of a move within the month: the old day as it is now, the
// new one highlighted.
void MoveHighlight(Runtime& rt, CalendarContext& c) {
  // When both dates are the same, as after Enter, the order matters: the plain number goes on the
  // cell first and the highlighted one over it. On entry c.current must still be the cell of
  // tdate.
  Console& console = rt.console();
  AppointmentStore& store = *c.store;
  // Looked up again because RunKeyLoop has already cleared found_one, and the old day's
  // appointments may have changed since it was drawn.
  console.SetColor(store.HasAppointments(c.tdate) ? std::string("I") : "+" + c.main_color);
  console.Say(c.current.row, c.current.col, DayNumberText(c.tdate));
  c.found_one = store.HasAppointments(c.mdate);
  console.SetColor(c.found_one ? std::string("*I") : "*+" + c.main_color);
  console.Say(c.target.row, c.target.col, DayNumberText(c.mdate));
  c.current = c.target;
  console.SetColor(c.main_color);
}

// The year counts too: C can jump from a day in March of one year to March of another, which needs
// a new grid.
bool SameMonth(int32_t a, int32_t b) {
  const CivilDate x = FromDayNumber(a);
  const CivilDate y = FromDayNumber(b);
  return x.year == y.year && x.month == y.month;
}

void RunKeyLoop(Runtime& rt, CalendarContext& c) {
  Console& console = rt.console();
  AppointmentStore& store = *c.store;
  const AppointmentLookup lookup = [&store](int32_t date) { return store.HasAppointments(date); };
  for (;;) {
    // Cleared for each key, so that a request made by one key does not redraw the grid again after
    // the next.
    c.redraw = false;
    ShowDayPreview(rt, c);
    const int k = console.keyboard().WaitKey();
    // Keeps the date before the move: it tells MoveHighlight which day to repaint, SameMonth what
    // to compare with, and the day list which day to show.
    c.tdate = c.mdate;
    bool move = true;
    switch (k) {
      case key::kDown:
        c.mdate += 7;
        // A week is one grid row. If the step leaves the month, this cell is wrong for the new
        // date, but then the grid is redrawn and MoveHighlight, which reads it, is not called.
        c.target = {c.current.row + 1, c.current.col};
        break;
      case key::kUp:
        c.mdate -= 7;
        c.target = {c.current.row - 1, c.current.col};
        break;
      case key::kLeft:
        c.mdate -= 1;
        // Day 7 sits in the last column, so reaching it by a step back means going up a row. With
        // left at 7 the days stand at columns 8, 11 and so on to 26: from column 8 the move goes
        // to 26 one row up, from 14 to 11 in the same row.
        c.target = DayOfWeek(c.mdate) == 7 ? GridCell{c.current.row - 1, c.left + 19}
                                           : GridCell{c.current.row, c.current.col - 3};
        break;
      case key::kRight:
        c.mdate += 1;
        c.target = DayOfWeek(c.mdate) == 1 ? GridCell{c.current.row + 1, c.left + 1}
                                           : GridCell{c.current.row, c.current.col + 3};
        break;
      case key::kPgUp:
        c.mdate = PreviousMonth(c.mdate);
        c.redraw = true;
        break;
      case key::kPgDn:
        c.mdate = NextMonth(c.mdate);
        c.redraw = true;
        break;
      case key::kHome:
        c.mdate = FirstOfMonth(c.mdate);
        c.target = c.first;
        break;
      case key::kEnd:
        c.mdate = LastOfMonth(c.mdate);
        c.target = c.last;
        break;
      case key::kEnter:
        ShowDayList(rt, c);
        ui::SetCursorLines(console.screen(), kHiddenCursor, ui::CursorEndLine(console.screen()));
        // Aiming at the current cell paints the same day again with a fresh lookup, so its inverse
        // colour comes with a first appointment and goes with the last.
        c.target = c.current;
        break;
      case 'S':
      case 's':
        SearchAppointments(rt, c);
        c.target = c.current;
        break;
      case 'P':
      case 'p':
        PrintAppointments(rt, c);
        c.target = c.current;
        break;
      case 'D':
      case 'd':
        DeleteAppointmentRange(rt, c);
        c.target = c.current;
        break;
      case 'B':
      case 'b':
        // Edits and deletions made there show at once.
        if (BrowsePeriod(rt, c)) DrawMonthGrid(rt, c, lookup);
        // The highlighted date stays, so the cell repaint is skipped; the next pass still shows
        // the preview anew.
        move = false;
        break;
      case 'C':
      case 'c':
        c.mdate = rt.clock().Today();
        // Used only when today's month is already on the screen; from another month the grid is
        // redrawn instead.
        c.target = c.today;
        break;
      case key::kEsc: return;
      default: move = false; break;
    }
    if (!move) continue;
    c.found_one = false;
    if (!SameMonth(c.mdate, c.tdate) || c.redraw) {
      DrawMonthGrid(rt, c, lookup);
    } else {
      MoveHighlight(rt, c);
    }
  }
}

}  // namespace

void ShowDayPreview(Runtime& rt, CalendarContext& c) {
  Console& console = rt.console();
  if (!c.found_one) {
    // The saved area reaches one row and two columns beyond the box, so the box's shadow is
    // covered as well.
    console.screen().Restore(15, 2, 24, 79, c.preview_area);
    return;
  }
  AppointmentStore& store = *c.store;
  console.SetColor(c.main_color);
  ui::OpenShadowBox(rt, 15, 2, 23, 77, 1, "Appointments for " + DateToText(c.mdate));
  store.SeekDay(c.mdate);
  int row = 16;
  for (; row < 16 + kPreviewLines && store.OnDay(c.mdate); ++row, store.area().Skip()) {
    WorkArea& table = store.area();
    console.Say(row, 3,
                table.GetField("USERID").text() + " " + table.GetField("TIME").text() + " - " +
                    table.GetField("ENDTIME").text() + " " + table.GetField("BRIEF").text());
  }
  // The loop leaves the pointer on the first record it did not show. With nine appointments seven
  // are listed and the eighth is current, so the day has more; with exactly seven the pointer is
  // already past the day.
  if (store.OnDay(c.mdate)) console.Say(23, 37, " More ");
}

void ShowCalendar(Runtime& rt, const CalendarSettings& settings) {
  Console& console = rt.console();
  ScreenBuffer& screen = console.screen();
  CalendarContext c;
  c.main_color = settings.main_color;
  c.top = settings.top;
  c.left = settings.left;

  ScreenStateGuard restore(rt, kScreenImage | kScreenColor | kCursorPosition | kCursorShape);
  if (console.IsColor()) console.Clear();
  // Taken before anything is drawn, since putting it back is how the preview box is removed.
  c.preview_area = screen.Save(15, 2, 24, 79);
  c.old_color = console.SetColor(c.main_color);
  const int cursor_end = ui::CursorEndLine(screen);
  ui::SetCursorLines(screen, kHiddenCursor, cursor_end);
  c.cursor_bottom = console.IsColor() ? 7 : 13;

  c.mdate = rt.clock().Today();
  c.first_loop = true;
  c.found_one = false;
  WorkAreas& areas = rt.work_areas();
  const int area_before = areas.current_number();
  rt.switches().deleted = true;

  AppointmentStore store(rt, AppointmentFiles(settings.appt_dir));
  c.store = &store;
  // Close() leaves its work area selected, so the earlier one is selected after it. Declared after
  // the store, the guard cannot outlive what it closes.
  ScopeGuard leave([&] {
    store.Close();
    areas.Select(area_before);
  });
  {
    // Declared outside the try block so that the handler can take the notice down when Open throws
    // while it is showing.
    ui::WaitNotice notice(rt);
    StoreOpening opening;
    try {
      opening = store.Open([&notice](bool on) {
        if (on) {
          ui::WaitOptions options;
          options.message = AppointmentStore::kCreatingNotice;
          notice.On(options);
        } else {
          notice.Off();
        }
      });
    } catch (const RuntimeFault& fault) {
      // A directory setting that leads nowhere, or a disk that refuses the
      // new files: said plainly, and the calendar is left.
      notice.Off();
      std::vector<Value> lines = {Value::Chars(kCannotOpenLine)};
      const std::string why = fault.description();
      // Cuts the reason into at most three pieces under the heading line: 150 characters give 60,
      // 60 and 30, and anything past 180 is dropped. An empty reason leaves the heading alone.
      for (size_t at = 0; at < why.size() && lines.size() < 4; at += kMessageWidth) {
        lines.push_back(Value::Chars(why.substr(at, kMessageWidth)));
      }
      ui::ShowMessage(rt, std::span<const Value>(lines));
      leave.Run();
      return;
    }
    if (opening == StoreOpening::kIndexesBusy) {
      ui::ShowMessage(rt, {kIndexesBusyLines[0], kIndexesBusyLines[1], kIndexesBusyLines[2]});
      leave.Run();
      return;
    }
    if (opening == StoreOpening::kTableBusy) {
      ui::ShowMessage(rt, {kTableBusyLine});
      leave.Run();
      return;
    }
    DrawOptionsPanel(rt, c);
    DrawMonthGrid(rt, c, [&store](int32_t date) { return store.HasAppointments(date); });
    RunKeyLoop(rt, c);
  }
  leave.Run();
}

}  // namespace hal::calendar
