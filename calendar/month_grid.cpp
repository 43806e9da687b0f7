/*
 * Paints one month into a text-mode box and notes in the calendar context where its notable days
 * landed. DrawMonthGrid builds the empty frame or puts back the saved one, writes the heading over
 * it, then walks date by date from the first of the month until the last grid row is full,
 * colouring, printing and recording as it goes.
 */
#include "calendar/month_grid.h"

#include "calendar/month_step.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr int kFirstWeekRow = 5;
constexpr int kLastWeekRow = 11;

std::string Line(char left, char right) { return std::string(1, left) + std::string(20, '\xCD') + right; }

void DrawFrame(Runtime& rt, CalendarContext& c) {
  Console& console = rt.console();
  ui::OpenShadowBox(rt, c.top, c.left, c.top + 12, c.left + 21, 1);
  console.Say(c.top + 3, c.left + 1, "Su Mo Tu We Th Fr Sa");
  console.Say(c.top + 1, c.left + 21, "\xBA");
  console.Say(c.top + 2, c.left, Line('\xCC', '\xB9'));
  console.Say(c.top + 4, c.left, Line('\xCC', '\xB9'));
  console.Say(c.top + 12, c.left, Line('\xC8', '\xBC'));
  // Saved before any heading or day number is written, so putting it back also wipes the month
  // shown before. The area reaches one row and two columns past the box, which takes in the
  // shadow.
  c.first_loop = false;
  c.grid_frame = console.screen().Save(c.top, c.left, c.top + 13, c.left + 23);
}

}  // namespace

std::string MonthHeading(int32_t date) {
  const CivilDate d = FromDayNumber(date);
  std::string text = std::string(MonthName(d.month)) + " " + std::to_string(d.year);
  const int length = static_cast<int>(text.size());
  if (length < 14) {
    // "May 2024" has 8 characters and gets 3 blanks before and 4 after.
    const int before = (14 - length) / 2;
    const int after = (14 - length) / 2 + 1;
    text = std::string(before, ' ') + text + std::string(after, ' ');
  }
  return text;
}

std::string DayNumberText(int32_t date) {
  const int day = FromDayNumber(date).day;
  std::string text = std::to_string(day);
  if (day < 10) text.insert(text.begin(), ' ');
  return text;
}

void DrawMonthGrid(Runtime& rt, CalendarContext& c, const AppointmentLookup& has_appointments) {
  Console& console = rt.console();
  console.SetColor(c.main_color);
  if (c.first_loop) {
    DrawFrame(rt, c);
  } else {
    console.screen().Restore(c.top, c.left, c.top + 13, c.left + 23, c.grid_frame);
  }
  console.SetColor("+" + c.main_color);
  console.Say(c.top + 1, c.left + 4, MonthHeading(c.mdate));

  const int month = FromDayNumber(c.mdate).month;
  const int32_t first = FirstOfMonth(c.mdate);
  const int32_t today = rt.clock().Today();
  c.found_one = false;
  int row = kFirstWeekRow;
  for (int32_t date = first;; ++date) {
    // A Sunday opens a new row unless it is the 1st, which already stands on row 5. In a 31-day
    // month starting on Saturday the 2nd goes to row 6 and the 30th to row 10, so the whole month
    // fits before row 11 ends.
    if (DayOfWeek(date) == 1 && date != first) ++row;
    if (row > kLastWeekRow) break;
    const bool found = has_appointments && has_appointments(date);
    const bool highlighted = date == c.mdate;
    if (found && highlighted) c.found_one = true;
    const CivilDate d = FromDayNumber(date);
    std::string color;
    if (found) {
      color = highlighted ? "*N/W" : "I";
    } else if (d.month == month) {
      color = (highlighted ? "*+" : "+") + c.main_color;
    } else {
      color = c.main_color;
    }
    // Sunday starts at left + 1 and Saturday at left + 19, just inside the right border at left +
    // 21.
    const GridCell cell{c.top + row, c.left + (DayOfWeek(date) - 1) * 3 + 1};
    console.SetColor(color);
    console.Say(cell.row, cell.col, DayNumberText(date));
    if (date == first) c.first = cell;
    if (d.month == month && FromDayNumber(date + 1).month != month) {
      c.last = cell;
      c.last_day = d.day;
    }
    if (highlighted) c.current = cell;
    if (date == today) c.today = cell;
  }
  console.SetColor(c.main_color);
}

}  // namespace hal::calendar
